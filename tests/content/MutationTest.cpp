// Seeded mutations of the shipped stage files and of a save file: byte flips,
// truncations, duplicated and removed fields, huge numbers, wrong types. None
// may crash or hang (the suite runs under the sanitizers); each mutant loads
// cleanly or is an error that names its file, and a damaged save loses nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "battle/StageData.h"
#include "content/BattleScene.h"
#include "content/Content.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/DataReader.h"
#include "platform/core/Engine.h"
#include "progress/PrefsFormat.h"
#include "progress/PreferenceStore.h"
#include "progress/StoreBinding.h"
#include "tests/support/TempFolder.h"

namespace mamori {
namespace {
namespace fs = std::filesystem;
using nlohmann::json;

const fs::path kContent = fs::path(MAMORI_SOURCE_DIR) / "content";

// Makes damaged copies of a text or a JSON document. Every choice comes from one generator, so the
// seed and the order of calls fix the whole run of mutants: an extra draw anywhere changes those
// that follow.
class Mutator {
 public:
  explicit Mutator(uint64_t seed) : rng_(seed) {}

  // Gives 0 to n - 1. Zero is handled apart because n - 1 would wrap round to the largest size_t.
  size_t Below(size_t n) { return n == 0 ? 0 : std::uniform_int_distribution<size_t>(0, n - 1)(rng_); }

  // One change to the text; `what` says which, for the failure message.
  std::string Bytes(std::string text, std::string& what) {
    // The zero byte is built with a count because a plain literal would end at it and give an
    // empty string.
    static const std::vector<std::string> kHostile = {
        "1e400", "-1e400", std::string(5000, '9'), "18446744073709551615", "-9223372036854775809", "3e38",
        "1e30", "-1e30", "0", "-1", "NaN", "\"\"", "null", "[]", "{}", "true", "\"\\u0000\"", "\x1b[2J", "\r\n",
        std::string(1, '\0'), "\xff\xfe", "\xef\xbb\xbf", " ; ", " : ", "\\", "System.Int64", "System.Bogus"};
    // The position may be the very end of the text, where a cut changes nothing and hostile text
    // is appended.
    const size_t at = Below(text.size() + 1);
    // Draws of 4 and 5 both reach the default case, so hostile text comes up about one time in
    // three.
    switch (Below(6)) {
      case 0: {  // a few bytes flipped
        // Each round flips a single bit: bit 1 turns 'A' (0x41) into 'C' (0x43). An empty text is
        // left alone.
        for (int n = 1 + static_cast<int>(Below(3)); n > 0 && !text.empty(); --n)
          text[Below(text.size())] ^= static_cast<char>(1 << Below(8));
        what = "bytes flipped";
        break;
      }
      case 1:
        text.resize(at);
        what = "cut at " + std::to_string(at);
        break;
      case 2: {  // a slice repeated, as a duplicated field
        // The added 1 lets the slice reach the end of the text and keeps the bound above zero. In
        // a text of 100 bytes, position 90 allows lengths 0 to 10.
        const size_t len = Below(std::min<size_t>(80, text.size() - at + 1));
        text.insert(at, text.substr(at, len));
        what = "slice at " + std::to_string(at) + " repeated";
        break;
      }
      case 3: {  // a slice removed, as a removed field
        const size_t len = 1 + Below(40);
        // erase stops at the end of the text by itself, so the length needs no limit here.
        text.erase(at, len);
        what = "slice at " + std::to_string(at) + " removed";
        break;
      }
      default: {  // a token replaced by a hostile one
        const std::string& t = kHostile[Below(kHostile.size())];
        const size_t len = Below(12);
        // A length of 0 inserts the token without removing anything.
        text.replace(at, std::min(len, text.size() - at), t);
        what = "hostile text at " + std::to_string(at);
        break;
      }
    }
    return text;
  }

  // One change to the document's structure.
  void Tree(json& doc, std::string& what) {
    std::vector<json::json_pointer> nodes;
    Collect(doc, json::json_pointer(), nodes);
    // The list is never empty, as Collect puts the root in first. The root's pointer is empty and
    // has no parent, which is why removing and repeating both test for it.
    const json::json_pointer at = nodes[Below(nodes.size())];
    static const std::vector<json> kValues = {1e30, -1e30, 3e38, 0, -1, 2147483648.0, 18446744073709551615ull,
                                              "x", "../../../../etc/passwd", "/etc/passwd", "UI/Canvas_Loading",
                                              json::array(), json::object(), nullptr, true,
                                              json::array({0, 0}), json::array({{0, 0}, {1, 1}, {2, 2}})};
    const int kind = static_cast<int>(Below(4));
    if (kind == 0 && !at.empty()) {
      json& parent = doc[at.parent_pointer()];
      // An object loses a member by key. An array needs an index, so the pointer's last part, such
      // as "2", is turned back into a number.
      if (parent.is_object())
        parent.erase(at.back());
      else
        parent.erase(parent.begin() + static_cast<std::ptrdiff_t>(std::stoul(at.back())));
      what = "removed " + at.to_string();
    } else if (kind == 1 && !at.empty() && doc[at.parent_pointer()].is_array()) {
      json& parent = doc[at.parent_pointer()];
      // Copied first, because push_back may move the array's elements and leave a reference into
      // it dangling.
      const json copy = doc[at];
      for (size_t n = 1 + Below(3); n > 0; --n) parent.push_back(copy);
      what = "repeated " + at.to_string();
    } else {
      // Also reached when the drawn change does not fit the node, such as repeating something
      // outside an array. At the root it replaces the whole document.
      doc[at] = kValues[Below(kValues.size())];
      what = "replaced " + at.to_string() + " by " + doc[at].dump().substr(0, 40);
    }
  }

 private:
  // Lists the node itself and then everything below it, so each value in the document can be
  // chosen.
  static void Collect(const json& node, const json::json_pointer& here, std::vector<json::json_pointer>& out) {
    out.push_back(here);
    if (node.is_object())
      for (auto it = node.begin(); it != node.end(); ++it) Collect(*it, here / it.key(), out);
    else if (node.is_array())
      for (size_t i = 0; i < node.size(); ++i) Collect(node[i], here / i, out);
  }

  std::mt19937_64 rng_;
};

// Binary mode keeps line ends and odd bytes exactly as they are on disk.
std::string ReadText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

struct MutationTest : ::testing::Test {
  test::TempFolder folder;
};

TEST_F(MutationTest, AMutatedStageFileLoadsOrIsAnErrorNamingIt) {
  constexpr int kMutantsPerStage = 500;
  // Also built as a scene and run for a moment when it loads: one pair in this many.
  constexpr int kSceneEvery = 5;
  AudioSystem::UseDummyDriver();
  Engine engine{EngineConfig{.seed = 1, .logEcho = false}};
  RegisterContent(engine, kContent);
  engine.Service<AudioSystem>().SetContentDir(kContent);
  // The mutants live in the temporary folder, while the paths inside them are still resolved
  // against the shipped content.
  const fs::path stagesDir = folder.path() / "stages";
  fs::create_directories(stagesDir);
  int clean = 0, refused = 0, built = 0;
  Mutator mutate(20261223);
  for (const std::string& name : StageNames(kContent / "stages")) {
    const std::string original = ReadText(kContent / "stages" / (name + ".json"));
    const fs::path file = stagesDir / (name + ".json");
    RegisterStageScenes(engine, stagesDir, kContent);
    for (int i = 0; i < kMutantsPerStage; ++i) {
      std::string what;
      std::string text;
      // Even mutants are damaged as text and odd ones as a JSON tree, which stays well formed and
      // so gets past the parser.
      if (i % 2 == 0) {
        text = mutate.Bytes(original, what);
      } else {
        json doc = json::parse(original);
        mutate.Tree(doc, what);
        text = doc.dump(1);
      }
      test::WriteBytes(file, text);
      SCOPED_TRACE(name + " mutant " + std::to_string(i) + ": " + what);
      bool loaded = false;
      try {
        LoadStageData(file, kContent);
        loaded = true;
        ++clean;
      } catch (const DataError& e) {
        ++refused;
        // Searching back from position 0 can only match at the start, so the message must begin
        // with the file's path.
        ASSERT_EQ(std::string(e.what()).rfind(file.string() + ": ", 0), 0u) << e.what();
      } catch (const std::exception& e) {
        FAIL() << "not a DataError: " << e.what();
      }
      // i / 2 numbers the pairs of one text and one tree mutant. Mutants 0 and 1, 10 and 11, 20
      // and 21 go on to a scene if they loaded, at most 100 of a stage's 500.
      if (!loaded || (i / 2) % kSceneEvery != 0) continue;
      // Cleared so that an error found below belongs to this mutant.
      engine.log().Clear();
      ASSERT_TRUE(engine.scenes().LoadNow(name));
      // Data that loads may still be refused when the scene is built. Then there is no manager,
      // and the log must name the file and a field.
      if (engine.world().Find("InGameManager")) {
        ++built;
        for (int frame = 0; frame < 60; ++frame) engine.Tick(1.0 / 30);
      } else {
        ASSERT_TRUE(engine.log().Contains(LogLevel::Error, file.string() + ": field ")) << "refused without a word";
      }
    }
  }
  engine.world().DestroyAll();
  RecordProperty("clean", clean);
  RecordProperty("refused", refused);
  RecordProperty("built", built);
  // The mutations reach past the parser, and some stages still play.
  EXPECT_GT(clean, 100);
  EXPECT_GT(refused, 100);
  EXPECT_GT(built, 5);
}

// A save file of the kind the game writes, with text that needs escaping.
std::string SaveFixture() {
  // The table holds 32-bit and 64-bit integers, booleans, a float and a string, so mutations can
  // strike each of these forms.
  PrefsTable table;
  table["MameNum"] = int32_t{5000};
  table["MameFarmStart"] = int64_t{638712345678901234};
  table["Friend001"] = int32_t{4};
  table["Stage_01_unlock"] = true;
  table["Stage_01_clear"] = true;
  table["Stage_01_rank"] = int32_t{1};
  table["Stage_02_unlock"] = true;
  table["AllClear"] = false;
  table["Volume"] = 0.75f;
  table["Note"] = std::string("a; b: c\\ d");
  return SerializePrefs(table);
}

TEST_F(MutationTest, AMutatedSaveFileLoadsOrIsReportedAndLosesNothing) {
  constexpr int kMutants = 1200;
  const std::string fixture = SaveFixture();
  Log log;
  log.SetEcho(false);
  Clock clock;
  const fs::path dir = folder.path() / "data";
  const fs::path file = dir / "PlayerPrefs.txt";
  Mutator mutate(7);
  int damaged = 0;
  for (int i = 0; i < kMutants; ++i) {
    std::string what;
    const std::string mutant = mutate.Bytes(fixture, what);
    SCOPED_TRACE("mutant " + std::to_string(i) + ": " + what + ": " + mutant.substr(0, 200));
    // The folder is emptied each time, so a copy kept for an earlier mutant cannot satisfy the
    // check at the end.
    fs::remove_all(dir);
    fs::create_directories(dir);
    test::WriteBytes(file, mutant);
    log.Clear();
    // Made after the mutant is on disk and before the store is used. It lasts for one pass of the
    // loop.
    StoreBinding binding(file, &log, &clock);
    PreferenceStore& store = PreferenceStore::Instance();
    const PrefsTable loaded = store.Entries();
    // Silence is allowed, since a changed digit or letter can still leave a well-formed file.
    // Either way, the entries loaded here are the ones that must survive the flush.
    const bool reported = log.Count(LogLevel::Warning) + log.Count(LogLevel::Error) > 0;
    if (reported) {
      ++damaged;
      bool named = false;
      for (const LogEntry& e : log.Entries()) named = named || e.text.find(file.string()) != std::string::npos;
      ASSERT_TRUE(named) << "a problem was reported without naming the file";
    }
    // A flush over it keeps what was there: a damaged file is first copied whole.
    store.SetInt("MutationProbe", 1);
    const FlushResult flushed = store.Flush();
    if (flushed != FlushResult::Written) {
      ASSERT_EQ(test::ReadBytes(file), mutant) << "a failed write left the file changed";
      continue;
    }
    // Parsed again from the disk, so the comparison covers what was really written and not what
    // the store holds in memory.
    const PrefsTable written = ParsePrefs(ReadText(file)).table;
    for (const auto& [key, value] : loaded) {
      // The probe is the one key this test sets itself, so its loaded value need not survive.
      if (key == "MutationProbe") continue;
      auto it = written.find(key);
      ASSERT_TRUE(it != written.end() && it->second == value) << "lost " << key;
    }
    if (reported) {
      bool copied = false;
      // A copy counts only if its name starts with the damaged prefix and its bytes equal the
      // whole mutant.
      for (const auto& entry : fs::directory_iterator(dir))
        copied = copied || (entry.path().filename().string().rfind("PlayerPrefs.txt.damaged-", 0) == 0 &&
                            test::ReadBytes(entry.path()) == mutant);
      ASSERT_TRUE(copied) << "the damaged file was written over without a copy";
    }
  }
  RecordProperty("damaged", damaged);
  // More than 300 of the 1200 mutants must be reported, or the checks on damaged files would
  // hardly have run.
  EXPECT_GT(damaged, kMutants / 4);
}

}  // namespace
}  // namespace mamori

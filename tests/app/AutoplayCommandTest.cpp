/*
 * Runs the autoplay command inside the test process and checks the exit status, the JSON line on
 * its output and the text on its error stream. Status 0 stands for a battle that was played,
 * whether cleared, lost or timed out, 1 for content or a temporary folder that prevents one, and 2
 * for bad arguments. Tests that need other content or another TMPDIR set the variable through a
 * ScopedEnv, which must stay in scope until Autoplay has returned.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/AutoplayCommand.h"
#include "tests/app/FixtureContent.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempFolder.h"

namespace mamori {
namespace {

// One finished run. line() parses the output up to its first newline; with empty output the parser
// throws, so a run without a result fails the test at that call.
struct AutoplayRun {
  int status;
  std::string out, err;
  nlohmann::json line() const { return nlohmann::json::parse(out.substr(0, out.find('\n'))); }
};

// The arguments begin with the options, without program or command name. Both streams are held in
// memory, so a test can compare them whole.
AutoplayRun Autoplay(std::vector<std::string> args) {
  std::ostringstream out, err;
  int status = RunAutoplayCommand(args, out, err);
  return {status, out.str(), err.str()};
}

TEST(AutoplayCommandTest, AStageWithNoFriendsIsLostAfterEveryLifeIsTaken) {
  // Without friends nothing stops the enemies, which makes the outcome predictable: five get
  // through, no life is left, and a lost battle has no rank.
  AutoplayRun run = Autoplay({"--stage", "Stage_01", "--bot", "none"});
  ASSERT_EQ(run.status, 0) << run.err;
  nlohmann::json j = run.line();
  EXPECT_EQ(j["stage"], "Stage_01");
  EXPECT_EQ(j["result"], "gameover");
  EXPECT_TRUE(j["rank"].is_null());
  EXPECT_EQ(j["life"], 0);
  EXPECT_EQ(j["breakthrough"], 5);
  EXPECT_EQ(j["beans"], 0);
  EXPECT_GT(j["game_seconds"].get<double>(), 20.0);
  // The length is fixed, so a hash that begins with zeros has to keep them.
  EXPECT_EQ(j["hash"].get<std::string>().size(), 16u);
  // Keys in the contract's order, one line.
  EXPECT_EQ(run.out.find("{\"stage\":"), 0u);
  EXPECT_EQ(run.out.back(), '\n');
  EXPECT_NE(run.err.find("autoplay: Stage_01 10 s"), std::string::npos) << "progress on stderr";
}

TEST(AutoplayCommandTest, TheSameSeedPlaysTheSameBattle) {
  AutoplayRun a = Autoplay({"--stage", "Stage_02", "--seed", "7"});
  AutoplayRun b = Autoplay({"--stage", "Stage_02", "--seed", "7"});
  ASSERT_EQ(a.status, 0);
  // Compares the whole output, not just the hash. Two equal runs may still both differ from
  // earlier builds, which the pinned value below catches.
  EXPECT_EQ(a.out, b.out);
  // Pinned: a change here means battles no longer replay as they did. (Last
  // moved when UFOs began to keep inside the field's view, clear of the HUD.)
  EXPECT_EQ(Autoplay({"--stage", "Stage_01", "--seed", "1"}).line()["hash"], "20470c0898337d8f");
}

// The same battles on every build: the greedy bot on the first stages, three
// seeds each, pinned. A build for another machine (another compiler, its
// standard library, 32-bit) runs this table too and must give the same lines.
TEST(AutoplayCommandTest, TheGreedyBotsBattlesOnTheFirstStagesArePinned) {
  struct Case {
    const char* stage;
    const char* seed;
    const char* rank;
    const char* hash;
  };
  // The hash tells apart what the rank cannot: the three seeds of Stage_01 all end with S, yet
  // each has its own hash.
  const Case cases[] = {
      {"Stage_01", "1", "S", "bee3d393ec5b272e"}, {"Stage_01", "2", "S", "1c58792d33f9a997"},
      {"Stage_01", "3", "S", "c7e1e19002fb8a25"}, {"Stage_02", "1", "A", "d4016cca41a33b06"},
      {"Stage_02", "2", "A", "8fe119570a6fbc1e"}, {"Stage_02", "3", "A", "955189af02dd1224"},
      {"Stage_03", "1", "A", "5762254ea1aa7c56"}, {"Stage_03", "2", "A", "5e3390edf1249bc7"},
      {"Stage_03", "3", "A", "ed12f16d831f0009"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.stage) + " seed " + c.seed);
    AutoplayRun run = Autoplay({"--stage", c.stage, "--seed", c.seed, "--bot", "greedy"});
    // A failed ASSERT ends the whole test, so later rows are not run, while the EXPECTs below let
    // the table go on.
    ASSERT_EQ(run.status, 0) << run.err;
    const nlohmann::json line = run.line();
    EXPECT_EQ(line["result"], "clear");
    EXPECT_EQ(line["rank"], c.rank);
    EXPECT_EQ(line["hash"], c.hash);
  }
}

TEST(AutoplayCommandTest, DoubleSpeedHalvesTheFramesAndTimeoutStops) {
  AutoplayRun normal = Autoplay({"--stage", "Stage_01"});
  AutoplayRun fast = Autoplay({"--stage", "Stage_01", "--speed", "2"});
  // Both runs use the default seed and bot, so they differ in speed alone. The counts are read as
  // doubles because integer division would cut 1.97 down to 1. With 3000 frames at normal speed,
  // 1500 gives 2.0 and passes, while 1540 gives 1.948 and fails.
  const double ratio = normal.line()["frames"].get<double>() / fast.line()["frames"].get<double>();
  EXPECT_NEAR(ratio, 2.0, 0.05);
  AutoplayRun cut = Autoplay({"--stage", "Stage_01", "--max-seconds", "5"});
  EXPECT_EQ(cut.line()["result"], "timeout");
  // The run may stop slightly off the limit: 0.02 leaves room for one step of 1/60 s, about 0.017.
  EXPECT_NEAR(cut.line()["game_seconds"].get<double>(), 5.0, 0.02);
}

// Parses a content file from the source tree into a fresh value, so a test can change it without
// touching the file. A file that cannot be opened makes the parser throw.
nlohmann::json Shipped(const std::string& relative) {
  std::ifstream in(std::filesystem::path(MAMORI_SOURCE_DIR) / "content" / relative);
  return nlohmann::json::parse(in);
}

// Refused at once with the reason, never played to the time limit as a "timeout".
TEST(AutoplayCommandTest, AStageThatCannotBePlayedExitsWithOneAndSaysWhy) {
  using nlohmann::json;
  struct Case {
    const char* file;  // under the content folder
    std::function<void(json&)> change;
    const char* expected;
  };
  // Each case spoils one spot of a working file. The points (0,0), (1,1), (2,2) lie on one line
  // and enclose nothing. In the crossing polygon the last corner is at height 2 on purpose: at 3
  // the two halves would cancel to a zero area and match the first case's fault. The huge numbers,
  // 3e38 included, still fit a float, so they exercise the range check and not infinity.
  const Case cases[] = {
      {"stages/Stage_01.json", [](json& j) { j["field"]["walkable"][0] = {{0, 0}, {1, 1}, {2, 2}}; },
       "field field.walkable[0]: the polygon has no area"},
      {"stages/Stage_01.json", [](json& j) { j["field"]["walkable"][0] = {{-11, -3}, {11, 3}, {11, -3}, {-11, 2}}; },
       "field field.walkable[0]: edges 0 and 2 cross"},
      {"stages/Stage_01.json", [](json& j) { j["field"]["walkable"][0][2] = {1e30, 1e30}; },
       "field field.walkable[0][2][0]: must be from -50 to 50, is 1e+30"},
      {"stages/Stage_01.json", [](json& j) { j["field"]["GoalPoint"] = {15, 0}; },
       "field field.GoalPoint: the goal is not on the walkable area"},
      {"stages/Stage_01.json", [](json& j) { j["field"]["obstacles"].push_back({{"center", {8, 0}}, {"size", {1, 7}}}); },
       "field field.EnemyStartPoints[0]: no way from the entry point to the goal"},
      {"stages/Stage_01.json", [](json& j) { j["m_enemyGene"]["m_waves"][1]["m_enemy"] = json::array(); },
       "field m_enemyGene.m_waves[1].m_enemy: a wave needs at least one enemy"},
      {"stages/Stage_01.json", [](json& j) { j["m_enemyGene"]["m_waves"][0]["m_delayTimeSec"] = 3e38; },
       "m_delayTimeSec: must be from 0 to 3600, is 3e+38"},
      {"data/enemies.json", [](json& j) { j["enemies"][0]["m_speed"] = 0; },
       "field enemies[0].m_speed: must be greater than 0"},
      {"data/enemies.json", [](json& j) { j["enemies"][1]["m_speed"] = 1e38; },
       "field enemies[1].m_speed: must be from 0 to 50, is 1e+38"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    test::TempFolder content;
    // The game's own data, pictures and sounds beside the stage: the friend kinds a battle needs.
    for (const char* sub : {"data", "art", "sounds"})
      std::filesystem::copy(std::filesystem::path(MAMORI_SOURCE_DIR) / "content" / sub, content.path() / sub,
                            std::filesystem::copy_options::recursive);
    // The stages folder is not copied above, so Stage_01 is the only stage here. Both files are
    // written for each case, but only the one the case names is changed.
    for (const char* file : {"stages/Stage_01.json", "data/enemies.json"}) {
      json j = Shipped(file);
      // Made a std::string because comparing two char pointers would compare addresses, not text.
      if (std::string(file) == c.file) c.change(j);
      std::filesystem::create_directories((content.path() / file).parent_path());
      // The stream is a temporary, closed at the end of this statement, so the file is complete
      // before the command reads it.
      std::ofstream(content.path() / file) << j.dump(1);
    }
    test::ScopedEnv env("MAMORI_CONTENT_DIR", content.path().string());
    // If a spoiled stage did start, the limit would end it as a timeout with status 0, and the
    // status check would fail instead of the test hanging.
    AutoplayRun run = Autoplay({"--stage", "Stage_01", "--max-seconds", "600"});
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.out.empty()) << run.out;
    EXPECT_NE(run.err.find("error: " + (content.path() / c.file).string() + ": "), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(c.expected), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("mamori autoplay: Stage_01 did not build a battle"), std::string::npos) << run.err;
  }
}

// A broken friend file turned a clear into a game over with status 0 and not
// a line of error: now the battle is refused, naming the file and the field.
TEST(AutoplayCommandTest, ABattleOnBrokenContentIsRefusedNamingTheCause) {
  test::FixtureContent content;
  content.Stage("Stage_01", 5, "", "");
  const std::filesystem::path friendFile = content.dir() / "data" / "friends" / "Friend001.json";
  nlohmann::json param = nlohmann::json::parse(std::ifstream(friendFile));
  // An array where a number belongs. The rest of the friend file stays as it was, so m_cost is the
  // only possible cause.
  param["m_cost"] = nlohmann::json::array();
  std::ofstream(friendFile) << param.dump();
  test::ScopedEnv env("MAMORI_CONTENT_DIR", content.dir().string());
  const AutoplayRun run = Autoplay({"--stage", "Stage_01", "--bot", "greedy"});
  EXPECT_EQ(run.status, 1) << run.err;
  EXPECT_TRUE(run.out.empty()) << run.out;
  const size_t cause = run.err.find("error: " + friendFile.string() + ": field m_cost: ");
  EXPECT_NE(cause, std::string::npos) << run.err;
  // Searching from the position of the cause demands the order as well: first the broken field,
  // then the summary. If the cause was not found, this search fails too.
  EXPECT_NE(run.err.find("mamori autoplay: Stage_01 did not build a battle", cause), std::string::npos) << run.err;
}

TEST(AutoplayCommandTest, AMissingOrEmptyContentFolderIsNamed) {
  test::TempFolder empty;
  const std::string missing = (empty.path() / "nowhere").string();
  struct Case {
    std::string dir;
    std::string expected;
  };
  // The same value appears twice in the message, as the folder in use and as the variable it came
  // from.
  for (const Case& c : {Case{missing, "content folder \"" + missing + "\" (MAMORI_CONTENT_DIR \"" + missing +
                                          "\") does not exist"},
                        Case{empty.path().string(), "content folder \"" + empty.path().string() +
                                                        "\" (MAMORI_CONTENT_DIR \"" + empty.path().string() +
                                                        "\") has no stage files"}}) {
    test::ScopedEnv env("MAMORI_CONTENT_DIR", c.dir);
    AutoplayRun run = Autoplay({"--stage", "Stage_01"});
    // An unknown stage normally gives 2, as Stage_99 does below. Here the content folder is at
    // fault, so the status is 1 although the stage is reported as unknown as well.
    EXPECT_EQ(run.status, 1) << "the game is not installed right; the name was fine";
    EXPECT_NE(run.err.find("error: " + c.expected), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("\"Stage_01\" is not a stage of the game"), std::string::npos) << run.err;
  }
}

TEST(AutoplayCommandTest, BadArgumentsExitWithTwo) {
  // One mistake per row: no arguments, an option without its value, unknown stages, then a value
  // out of range or an unknown name for each option, and last an unknown option.
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"--stage"},
      {"--stage", "Stage_99"},
      {"--stage", "01_SelectLevel"},
      {"--stage", "Stage_01", "--speed", "3"},
      {"--stage", "Stage_01", "--bot", "clever"},
      {"--stage", "Stage_01", "--seed", "-1"},
      {"--stage", "Stage_01", "--max-seconds", "0"},
      {"--stage", "Stage_01", "--frobnicate", "1"},
  };
  for (const auto& args : cases) {
    AutoplayRun run = Autoplay(args);
    // back() on an empty vector is undefined, so the row without arguments needs its own text.
    EXPECT_EQ(run.status, 2) << (args.empty() ? "" : args.back());
    EXPECT_TRUE(run.out.empty());
    EXPECT_NE(run.err.find("mamori autoplay: "), std::string::npos);
  }
}

TEST(AutoplayCommandTest, AnUnusableTmpdirIsAnErrorAndAnEmptyOneMeansTmp) {
  test::TempFolder folder;
  const std::filesystem::path file = folder.path() / "a file";
  test::WriteBytes(file, "x");
  const std::filesystem::path usable = folder.path() / "tmp";
  const std::filesystem::path missing = folder.path() / "missing";
  std::filesystem::create_directory(usable);
  struct Case {
    std::string tmpdir;
    int status;
    std::string says;  // on stderr
  };
  // The row for the missing folder ends at the open parenthesis and leaves the reason open, while
  // the row for a plain file checks its reason too.
  const Case cases[] = {
      {"", 0, ""},
      {usable.string(), 0, ""},
      {missing.string(), 1, "TMPDIR \"" + missing.string() + "\" is unusable ("},
      {file.string(), 1, "TMPDIR \"" + file.string() + "\" is unusable (not a folder)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("TMPDIR=" + c.tmpdir);
    test::ScopedEnv env("TMPDIR", c.tmpdir);
    // Half a second of play is enough to show that the temporary folder was accepted, hence the
    // timeout expected below.
    AutoplayRun run = Autoplay({"--stage", "Stage_01", "--max-seconds", "0.5"});
    EXPECT_EQ(run.status, c.status) << run.err;
    if (c.status == 0) {
      EXPECT_EQ(run.line()["result"], "timeout");
    } else {
      // rfind with position 0 matches only at the very start, so the refusal must be the first
      // thing on the error stream.
      EXPECT_EQ(run.err.rfind("mamori autoplay: " + c.says, 0), 0u) << run.err;
      EXPECT_NE(run.err.find("--data-dir"), std::string::npos) << run.err;
      EXPECT_EQ(run.out, "");
    }
  }
  EXPECT_TRUE(std::filesystem::is_empty(usable)) << "the run's own data folder is removed";
}

}  // namespace
}  // namespace mamori

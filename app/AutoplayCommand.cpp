#include "app/AutoplayCommand.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <ostream>

#include <nlohmann/json.hpp>

#include "battle/BattleHash.h"
#include "battle/mbBattleMainCanvasRoot.h"
#include "battle/mbInGameManager.h"
#include "content/Content.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/Files.h"
#include "progress/StoreBinding.h"

namespace mamori {
namespace {

constexpr int kRan = 0;
constexpr int kFailed = 1;
constexpr int kBadArguments = 2;
constexpr double kFixedStep = 1.0 / 60.0;

struct AutoplayOptions {
  std::string stage;
  uint64_t seed = 1;
  std::string bot = "none";
  int speed = 1;
  double maxSeconds = 600;
  std::string dataDir;
};

template <class T>
bool ParseNumber(const std::string& text, T& value) {
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && ptr == text.data() + text.size();
}

std::string ParseOptions(const std::vector<std::string>& args, AutoplayOptions& o) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a != "--stage" && a != "--seed" && a != "--bot" && a != "--speed" && a != "--max-seconds" &&
        a != "--data-dir")
      return "unknown option \"" + a + "\"";
    if (i + 1 >= args.size() || args[i + 1].empty()) return a + " needs a value";
    const std::string& v = args[++i];
    if (a == "--stage") {
      o.stage = v;
    } else if (a == "--seed") {
      if (!ParseNumber(v, o.seed)) return "--seed \"" + v + "\" is not a whole number";
    } else if (a == "--bot") {
      if (v != "none") return "--bot \"" + v + "\" is not a known bot (none)";
      o.bot = v;
    } else if (a == "--speed") {
      if (v != "1" && v != "2") return "--speed \"" + v + "\" must be 1 or 2";
      o.speed = v == "2" ? 2 : 1;
    } else if (a == "--max-seconds") {
      if (!ParseNumber(v, o.maxSeconds) || !(o.maxSeconds > 0) || !std::isfinite(o.maxSeconds))
        return "--max-seconds \"" + v + "\" is not a positive number";
    } else {
      o.dataDir = v;
    }
  }
  if (o.stage.empty()) return "--stage NAME is required";
  return {};
}

// A data folder of its own, removed afterwards, unless one was given.
class DataFolder {
 public:
  explicit DataFolder(const std::string& given) {
    if (!given.empty()) {
      path_ = given;
      return;
    }
    std::string tmpl = (std::filesystem::temp_directory_path() / "mamori-autoplay-XXXXXX").string();
    if (mkdtemp(tmpl.data())) {
      path_ = tmpl;
      owned_ = true;
    }
  }
  ~DataFolder() {
    std::error_code ec;
    if (owned_) std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
  bool owned_ = false;
};

}  // namespace

int RunAutoplayCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  AutoplayOptions options;
  if (std::string error = ParseOptions(args, options); !error.empty()) {
    err << "mamori autoplay: " << error << '\n';
    return kBadArguments;
  }
  DataFolder data(options.dataDir);
  if (data.path().empty()) {
    err << "mamori autoplay: cannot make a data folder\n";
    return kFailed;
  }

  AudioSystem::SilentScope silent;
  Engine engine(EngineConfig{.seed = options.seed, .logEcho = false});
  StoreBinding binding(data.path() / "PlayerPrefs.txt", &engine.log(), &engine.clock());
  RegisterContent(engine);
  int status = kRan;
  {
    if (!engine.scenes().Has(options.stage) || options.stage.rfind("Stage_", 0) != 0) {
      err << "mamori autoplay: \"" << options.stage << "\" is not a stage of the game\n";
      status = kBadArguments;
    } else {
      engine.scenes().LoadNow(options.stage);
      GameObject* managerObject = engine.world().Find("InGameManager");
      mbInGameManager* manager = managerObject ? managerObject->GetComponent<mbInGameManager>() : nullptr;
      if (!manager) {
        for (const LogEntry& e : engine.log().Entries())
          if (e.level == LogLevel::Error) err << "error: " << e.text << '\n';
        err << "mamori autoplay: " << options.stage << " did not build a battle\n";
        status = kFailed;
      } else {
        BattleHash hash;
        std::string result = "timeout";
        int64_t frames = 0;
        double nextReport = 10;
        while (true) {
          engine.Tick(kFixedStep);
          ++frames;
          if (frames == 1 && options.speed == 2) manager->ToggleDoubleSpeed();
          hash.AddFrame(engine);
          const double t = engine.time().time();
          if (manager->m_isClear) {
            result = "clear";
            break;
          }
          if (manager->isGameOver()) {
            result = "gameover";
            break;
          }
          if (t >= options.maxSeconds) break;
          if (t >= nextReport) {
            err << "autoplay: " << options.stage << " " << static_cast<int>(t) << " s, life " << manager->m_life
                << ", enemies " << engine.world().FindAllWithTag("Enemy").size() << '\n';
            nextReport += 10;
          }
        }
        nlohmann::ordered_json line;
        line["stage"] = options.stage;
        line["result"] = result;
        if (result == "clear")
          line["rank"] = std::string(1, ClearRankLetter(manager->m_clearRank));
        else
          line["rank"] = nullptr;
        line["life"] = manager->m_life;
        line["breakthrough"] = manager->m_breakThroughEnemyCount;
        line["beans"] = manager->m_bmcr ? manager->m_bmcr->tempGetMameNum : 0;
        line["game_seconds"] = std::round(engine.time().time() * 1000) / 1000;
        line["frames"] = frames;
        line["hash"] = hash.hex();
        out << line.dump() << '\n';
      }
    }
    engine.world().DestroyAll();
  }
  return status;
}

}  // namespace mamori

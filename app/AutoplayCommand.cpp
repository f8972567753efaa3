/*
 * Plays one named stage in a headless session at a fixed sixtieth of a second per frame and prints
 * its outcome as one JSON line. The arguments are parsed first, then the data folder and session
 * are set up, the stage is loaded, and a loop feeds the chosen bot, ticks the engine and folds the
 * frame into a running hash until the battle is cleared, lost or out of time. Clear, game over and
 * timeout alike exit with 0; bad arguments, a stage that cannot run and logged errors change the
 * status.
 */
#include "app/AutoplayCommand.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <optional>
#include <ostream>

#include <nlohmann/json.hpp>

#include "app/DataFolder.h"
#include "app/GameSession.h"
#include "app/CasualBot.h"
#include "app/GreedyBot.h"
#include "app/LoggedErrors.h"
#include "app/NowOption.h"
#include "app/Options.h"
#include "battle/BattleHash.h"
#include "battle/mbBattleMainCanvasRoot.h"
#include "battle/mbInGameManager.h"
#include "content/TutorialContent.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/Files.h"
#include "platform/core/Quote.h"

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
  std::optional<DateTime> now;
};

Parsed<AutoplayOptions> ParseAutoplayOptions(const std::vector<std::string>& args) {
  AutoplayOptions o;
  // Each option writes through a reference into o, so o must outlive this call; words is looked at
  // only for failure.
  Parsed<std::vector<std::string>> words = ParseOptions(
      args, {option::Required(option::Text("--stage", "NAME", o.stage)),
             option::Whole("--seed", "N", o.seed, uint64_t{0}, std::numeric_limits<uint64_t>::max()),
             option::OneOf("--bot", "NAME", o.bot, {"none", "greedy", "casual"}),
             option::Whole("--speed", "N", o.speed, 1, 2),
             option::PositiveNumber("--max-seconds", "S", o.maxSeconds),
             option::Text("--data-dir", "DIR", o.dataDir), option::Now(o.now)});
  if (!words.ok()) return ParseError{words.error()};
  return o;
}

}  // namespace

int RunAutoplayCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  Parsed<AutoplayOptions> parsed = ParseAutoplayOptions(args);
  if (!parsed.ok()) {
    err << "mamori autoplay: " << parsed.error() << '\n';
    return kBadArguments;
  }
  const AutoplayOptions& options = parsed.value();
  DataFolder data(options.dataDir, "mamori-autoplay");
  if (data.path().empty()) {
    err << "mamori autoplay: " << data.error() << '\n';
    return kFailed;
  }

  AudioSystem::SilentScope silent;
  // Declared after data, so it is destroyed first and the folder outlives the session that uses
  // it.
  GameSession session(
      {.engine = {.seed = options.seed, .logEcho = false}, .dataDir = data.path(), .now = options.now});
  Engine& engine = session.engine();
  int status = kRan;
  {
    // rfind with position 0 is a prefix test: a scene that exists but is not named Stage_ is
    // refused just like an unknown one.
    if (!engine.scenes().Has(options.stage) || options.stage.rfind("Stage_", 0) != 0) {
      // Without any stage the content is missing, and the log says where it was looked for.
      bool anyStage = false;
      for (const std::string& name : engine.scenes().Names()) anyStage = anyStage || name.rfind("Stage_", 0) == 0;
      if (!anyStage)
        for (const LogEntry& e : engine.log().Entries())
          if (e.level == LogLevel::Error) err << "error: " << e.text << '\n';
      err << "mamori autoplay: \"" << options.stage << "\" is not a stage of the game\n";
      // With other stages present the name was the mistake, hence 2; with none at all the content
      // is at fault, hence 1.
      status = anyStage ? kBadArguments : kFailed;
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
        std::optional<GreedyBot> bot;
        std::optional<CasualBot> casual;
        if (options.bot == "greedy") bot.emplace(engine);
        if (options.bot == "casual") casual.emplace(engine, options.seed);
        // Nobody would read a tutorial step, and it holds the game until read.
        if (!bot && !casual) SwitchOffBattleTutorial(engine);
        while (true) {
          // Input goes in before the tick so that the frame about to run can see it; with "none"
          // both optionals stay empty and the battle runs unattended.
          if (bot) bot->Feed();
          if (casual) casual->Feed();
          engine.Tick(kFixedStep);
          ++frames;
          // The call is a toggle, so the frame test makes it happen once; it follows the first
          // tick, which therefore runs before the switch.
          if (frames == 1 && options.speed == 2) manager->ToggleDoubleSpeed();
          hash.AddFrame(engine);
          const double t = engine.time().time();
          // Clear is tested first, so a battle that is both cleared and over in the same frame
          // counts as clear.
          if (manager->m_isClear) {
            result = "clear";
            break;
          }
          if (manager->isGameOver()) {
            result = "gameover";
            break;
          }
          // Game time stands still while paused: a battle held still twice as long ends too.
          if (t >= options.maxSeconds || frames * kFixedStep >= 2 * options.maxSeconds) break;
          if (t >= nextReport) {
            err << "autoplay: " << options.stage << " " << static_cast<int>(t) << " s, life " << manager->m_life
                << ", enemies " << engine.world().FindAllWithTag("Enemy").size() << '\n';
            // The threshold moves on by ten rather than being set from t, so the reports stay on
            // 10, 20, 30 and so on in game time.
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
        // Rounded to milliseconds: 12.34567 is scaled and rounded to 12346, then becomes 12.346.
        line["game_seconds"] = std::round(engine.time().time() * 1000) / 1000;
        line["frames"] = frames;
        line["hash"] = hash.hex();
        out << line.dump() << '\n';
        // A battle played on broken content is no result to trust.
        if (ReportLoggedErrors(engine.log(), err, "autoplay", false) > 0) status = kFailed;
      }
    }
    engine.world().DestroyAll();
  }
  return status;
}

}  // namespace mamori

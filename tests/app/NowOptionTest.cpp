// --now on every command that runs scenes: the UTC clock starts there and
// moves 1/60 s a frame, so the farm's time can be set from the command line.
#include "app/NowOption.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include "app/AutoplayCommand.h"
#include "app/CampaignCommand.h"
#include "app/PlayCommand.h"
#include "app/SaveCommand.h"
#include "app/ScreenshotCommand.h"
#include "platform/core/Engine.h"
#include "progress/PrefsFormat.h"
#include "tests/support/TempFolder.h"

namespace mamori {
namespace {

TEST(NowOptionTest, TheClockStartsThereAndMovesOnAFrameAtATime) {
  Engine engine{EngineConfig{.seed = 1, .logEcho = false}};
  const DateTime t0 = *DateTime::ParseIso("2026-12-01T09:00:00Z");
  // Each Tick below passes the same 1/60 s that the clock is told to move by.
  StartClockAt(engine, t0, 1.0 / 60);
  std::vector<DateTime> seen;
  // The clock is read before each Tick, so seen[i] is the time after i ticks: seen[60] is one
  // second on and seen[120] two. The comparisons are exact, so a sixtieth rounded down on each
  // frame would show up here.
  for (int i = 0; i < 121; ++i) {
    seen.push_back(engine.clock().UtcNow());
    engine.Tick(1.0 / 60);
  }
  EXPECT_EQ(seen[0], t0) << "the first frame reads the time given";
  EXPECT_EQ(seen[60], t0.AddSeconds(1)) << "no tick lost on the way";
  EXPECT_EQ(seen[120], t0.AddSeconds(2));
}

TEST(NowOptionTest, EveryCommandRefusesABadTimeAlike) {
  test::TempFolder folder;
  const std::string png = (folder.path() / "x.png").string();
  using Command = std::function<int(const std::vector<std::string>&, std::ostream&, std::ostream&)>;
  // `good` holds what a command needs besides --now, so that the bad time is the only fault in the
  // arguments. The campaign is wrapped in a lambda because it takes a fourth parameter.
  const struct {
    const char* name;
    Command run;
    std::vector<std::string> good;
  } commands[] = {
      {"play", RunPlayCommand, {"--headless"}},
      {"autoplay", RunAutoplayCommand, {"--stage", "Stage_01"}},
      {"screenshot", RunScreenshotCommand, {"--scene", "00_Title", "--out", png}},
      {"campaign", [](const auto& a, auto& o, auto& e) { return RunCampaignCommand(a, o, e, false); }, {}},
      {"save", RunSaveCommand, {"dump"}},
  };
  for (const auto& c : commands) {
    // The first has the right form but a thirteenth month, the second has no such form at all;
    // both get the same message.
    for (const char* bad : {"2026-13-01T00:00:00Z", "tomorrow"}) {
      // The option goes in front because save's own argument is the word "dump", and its options
      // come before its words.
      std::vector<std::string> args = {"--now", bad};
      args.insert(args.end(), c.good.begin(), c.good.end());
      std::ostringstream out, err;
      EXPECT_EQ(c.run(args, out, err), 2) << c.name;
      EXPECT_EQ(err.str(), "mamori " + std::string(c.name) + ": --now \"" + bad +
                               "\" is not a time of the form YYYY-MM-DDTHH:MM:SSZ\n");
      EXPECT_EQ(out.str(), "");
    }
  }
}

// A crop planted at 09:00:00 by the save tool ripens at 09:15:00: a
// screenshot of the farm from 09:14:59 harvests on its 61st frame, not its 60th.
TEST(NowOptionTest, TheFarmGrowsByTheClockTheCommandsSet) {
  test::TempFolder folder;
  const std::string dir = folder.path().string();
  // Each call is a complete run of the save command at 09:00:00, so what one call changes reaches
  // the next through the folder.
  auto save = [&](std::vector<std::string> args) {
    args.insert(args.begin(), {"--data-dir", dir, "--now", "2026-12-01T09:00:00Z"});
    std::ostringstream out, err;
    EXPECT_EQ(RunSaveCommand(args, out, err), 0) << err.str();
  };
  save({"call", "IncrementMame", "40"});
  save({"call", "Save_MameFarmStartTime"});
  save({"call", "MameFarmIsCultivation", "true"});
  // Reads the file anew on each call. A file that cannot be read is parsed as empty text, and a
  // missing key counts as not growing.
  auto growing = [&] {
    auto bytes = test::ReadBytes(folder.path() / "PlayerPrefs.txt");
    const PrefsTable table = ParsePrefs(bytes.value_or("")).table;
    auto it = table.find("MameFarmIsCultivation");
    return it != table.end() && std::get<bool>(it->second);
  };
  auto shoot = [&](const char* frames) {
    std::ostringstream out, err;
    const std::string png = (folder.path() / "farm.png").string();
    EXPECT_EQ(RunScreenshotCommand({"--data-dir", dir, "--now", "2026-12-01T09:14:59Z", "--scene", "MameFarm", "--out",
                                    png, "--frames", frames, "--size", "320x180"},
                                   out, err),
              0)
        << err.str();
  };
  // Frame n reads the clock after n - 1 ticks: frame 60 is at 09:14:59 plus 59/60 s, just too
  // early, and frame 61 is at 09:15:00. The shorter run has to come first, because the longer one
  // leaves the harvest in the same save.
  shoot("60");
  EXPECT_TRUE(growing());
  shoot("61");
  EXPECT_FALSE(growing());
}

}  // namespace
}  // namespace mamori

/*
 * Checks the casual bot's battles from two sides. Line() plays through the autoplay command and
 * reads the JSON it prints, to compare results and hashes between seeds. CasualBattle drives the
 * bot and the engine itself, frame by frame, and hands back the bot's tap records, from which the
 * scatter and the reaction delay are measured. In each frame the bot is fed before the engine
 * ticks.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <nlohmann/json.hpp>

#include "app/AutoplayCommand.h"
#include "app/CasualBot.h"
#include "battle/mbInGameManager.h"
#include "content/Content.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/render/Screen.h"
#include "presentation/mbTutorial.h"
#include "progress/StoreBinding.h"
#include "tests/app/FreshStage01.h"
#include "tests/support/TempFolder.h"

namespace mamori {
namespace {

// Parsing is told not to throw: output that is no JSON gives a discarded value, which is_object()
// in the callers turns into a plain test failure.
nlohmann::json Line(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  EXPECT_EQ(RunAutoplayCommand(args, out, err), 0) << err.str();
  return nlohmann::json::parse(out.str(), nullptr, false);
}

TEST(CasualBotTest, PlaysTheSameBattleForASeedAndAnotherForAnotherSeed) {
  const nlohmann::json a = Line({"--stage", "Stage_01", "--seed", "3", "--bot", "casual"});
  const nlohmann::json b = Line({"--stage", "Stage_01", "--seed", "3", "--bot", "casual"});
  ASSERT_TRUE(a.is_object());
  EXPECT_EQ(a, b);
  EXPECT_NE(a["hash"], Line({"--stage", "Stage_01", "--seed", "4", "--bot", "casual"})["hash"]);
}

// On a fresh save the first stage is played through its tutorial's steps, not past them.
TEST(CasualBotTest, ClearsTheFirstStageFollowingItsTutorial) {
  for (const char* seed : {"1", "5", "7"}) {
    SCOPED_TRACE(std::string("seed ") + seed);
    // A folder for each seed, since the steps already seen are kept in the save and the next seed
    // needs a fresh one.
    test::TempFolder folder;
    const nlohmann::json line =
        Line({"--stage", "Stage_01", "--seed", seed, "--bot", "casual", "--data-dir", folder.path().string()});
    EXPECT_EQ(line["result"], "clear");
    std::ifstream in(folder.path() / "PlayerPrefs.txt");
    // The extra brackets keep the line from being read as the declaration of a function.
    const std::string saved((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (const char* step : {"PlaceFriend", "Cost"})
      EXPECT_NE(saved.find(std::string("Tutorial_") + step + " : True"), std::string::npos) << step;
  }
}

// Stage_01 on a fresh save with the casual bot of `def` at the pointer.
struct CasualBattle : test::FreshStage01 {
  double stepShownAt = -1;  // the bot's seconds when a tutorial step first showed

  // The bot's seed is fixed at 7, so runs differ by `def` alone. The manager must not be null,
  // which the tests assert beforehand. The records are returned by value because the bot ends with
  // this call.
  std::vector<CasualBot::TapRecord> Play(const CasualBotDef& def, int frames) {
    CasualBot bot(engine, 7, def);
    for (int frame = 1; frame <= frames && !manager->m_isClear && !manager->isGameOver(); ++frame) {
      bot.Feed();
      engine.Tick(1.0 / 60);
      auto* tutorial = engine.world().FindObjectOfType<mbTutorial>();
      // Only the first sighting is kept. Frames count from 1, so frame / 60.0 is the time after
      // the tick: frame 30 gives 0.5.
      if (stepShownAt < 0 && tutorial && tutorial->isShown()) stepShownAt = frame / 60.0;
    }
    return bot.taps();
  }
};

struct ScatterCase {
  const char* name;
  float scatter, clamp;
  float meanAtLeast, meanAtMost;  // reference pixels
};

class CasualBotScatterTest : public ::testing::TestWithParam<ScatterCase> {};

TEST_P(CasualBotScatterTest, TapsLandAroundWhereTheyAreAimed) {
  const ScatterCase& c = GetParam();
  CasualBattle b;
  ASSERT_NE(b.manager, nullptr);
  CasualBotDef def;
  def.scatterPixels = c.scatter;
  def.scatterClampPixels = c.clamp;
  const std::vector<CasualBot::TapRecord> taps = b.Play(def, 60 * 30);
  // Enough taps for a mean that says something, and never a division by zero below.
  ASSERT_GE(taps.size(), 8u);
  // Offsets are measured in screen pixels, the limits for a height of 1080. On a screen 720 high
  // the scale is 0.667, so 10 pixels off count as 15.
  const float scale = static_cast<float>(b.engine.Service<Screen>().height) / 1080.0f;
  float sum = 0, worst = 0;
  for (const CasualBot::TapRecord& t : taps) {
    const glm::vec2 off = (t.landed - t.aimed) / scale;
    sum += glm::length(off);
    // The clamp holds for each axis, not for the length, so the worst offset is taken per axis.
    worst = std::max({worst, std::abs(off.x), std::abs(off.y)});
  }
  const float mean = sum / static_cast<float>(taps.size());
  EXPECT_GE(mean, c.meanAtLeast);
  EXPECT_LE(mean, c.meanAtMost);
  EXPECT_LE(worst, c.clamp + 0.01f);
}

// "None" must land exactly where it aimed. "Clamped" allows 8 on each axis, so no offset is longer
// than 8 * 1.414 = 11.31, just under its limit of 11.4.
INSTANTIATE_TEST_SUITE_P(Cases, CasualBotScatterTest,
                         ::testing::Values(ScatterCase{"None", 0, 60, 0, 0}, ScatterCase{"Default", 25, 60, 15, 50},
                                           ScatterCase{"Clamped", 25, 8, 3, 11.4f}),
                         [](const auto& info) { return std::string(info.param.name); });

// A step of the tutorial is answered after the reaction delay, not at once.
TEST(CasualBotTest, ReactsToWhatShowsAfterItsDelay) {
  std::vector<double> gaps;
  for (float delay : {0.5f, 1.5f}) {
    SCOPED_TRACE(delay);
    CasualBattle b;
    ASSERT_NE(b.manager, nullptr);
    CasualBotDef def;
    // Equal ends leave no random spread in the delay.
    def.reactionMinSeconds = def.reactionMaxSeconds = delay;
    const std::vector<CasualBot::TapRecord> taps = b.Play(def, 60 * 10);
    ASSERT_GE(b.stepShownAt, 0) << "no step showed";
    auto answer = std::find_if(taps.begin(), taps.end(),
                               [&](const CasualBot::TapRecord& t) { return t.seconds >= b.stepShownAt; });
    ASSERT_NE(answer, taps.end());
    gaps.push_back(answer->seconds - b.stepShownAt);
    EXPECT_GE(gaps.back(), delay);
  }
  // Taking the difference cancels whatever lag both runs share: 1.5 - 0.5 = 1.0, with 0.05 s, or
  // three frames, to spare.
  EXPECT_NEAR(gaps[1] - gaps[0], 1.0, 0.05);
}

}  // namespace
}  // namespace mamori

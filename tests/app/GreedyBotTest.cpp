#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/AutoplayCommand.h"
#include "app/GreedyBot.h"
#include "battle/mbInGameManager.h"
#include "content/Content.h"
#include "friends/mbFriendInfo.h"
#include "friends/mbFriendSpecialSkill.h"
#include "game/eLayers.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "progress/StoreBinding.h"
#include "tests/app/FreshStage01.h"
#include "tests/support/TempFolder.h"

namespace mamori {
namespace {

nlohmann::json Line(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  EXPECT_EQ(RunAutoplayCommand(args, out, err), 0) << err.str();
  return nlohmann::json::parse(out.str(), nullptr, false);
}

// The stages need friends, and friends placed through the screen are enough.
TEST(GreedyBotTest, ClearsEveryStageThatIsLostWithoutFriends) {
  struct Case {
    const char* stage;
    const char* seed;
    const char* rank;
  };
  const Case cases[] = {
      {"Stage_01", "1", "S"}, {"Stage_01", "2", "S"}, {"Stage_01", "3", "S"}, {"Stage_01", "4", "S"},
      {"Stage_01", "5", "S"}, {"Stage_02", "1", "A"}, {"Stage_02", "2", "A"}, {"Stage_02", "3", "A"},
      {"Stage_02", "4", "A"}, {"Stage_02", "5", "A"}, {"Stage_03", "1", "A"}, {"Stage_03", "2", "A"},
      {"Stage_03", "3", "A"}, {"Stage_03", "4", "A"}, {"Stage_03", "5", "A"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.stage) + " seed " + c.seed);
    const nlohmann::json greedy = Line({"--stage", c.stage, "--seed", c.seed, "--bot", "greedy"});
    ASSERT_TRUE(greedy.is_object());
    EXPECT_EQ(greedy["result"], "clear");
    EXPECT_EQ(greedy["rank"], c.rank);
    const nlohmann::json none = Line({"--stage", c.stage, "--seed", c.seed, "--bot", "none"});
    ASSERT_TRUE(none.is_object());
    EXPECT_EQ(none["result"], "gameover");
  }
}

// A fresh save shows the tutorial, which holds the game until it is tapped away.
TEST(GreedyBotTest, TapsTheTutorialOfAFreshSaveAwayAndClears) {
  test::TempFolder folder;
  const nlohmann::json line =
      Line({"--stage", "Stage_01", "--seed", "1", "--bot", "greedy", "--data-dir", folder.path().string()});
  EXPECT_EQ(line["result"], "clear");
  std::ifstream in(folder.path() / "PlayerPrefs.txt");
  const std::string saved((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(saved.find("Tutorial_PlaceFriend : True"), std::string::npos) << saved;
  EXPECT_NE(saved.find("Tutorial_Cost : True"), std::string::npos) << saved;
}

TEST(GreedyBotTest, PlaysTheSameBattleForASeed) {
  const nlohmann::json a = Line({"--stage", "Stage_02", "--seed", "3", "--bot", "greedy"});
  const nlohmann::json b = Line({"--stage", "Stage_02", "--seed", "3", "--bot", "greedy"});
  EXPECT_EQ(a, b);
  EXPECT_NE(a["hash"], Line({"--stage", "Stage_02", "--seed", "3", "--bot", "none"})["hash"]);
}

// Stage_01 opened directly with the greedy bot at the pointer.
struct BotBattle : test::FreshStage01 {
  // Plays until the battle ends or `frames` pass; `each` runs after every frame.
  template <class F>
  void Play(int frames, F each) {
    GreedyBot bot(engine);
    for (int frame = 1; frame <= frames && !manager->m_isClear && !manager->isGameOver(); ++frame) {
      bot.Feed();
      engine.Tick(1.0 / 60);
      each(frame);
    }
  }
};

// The stages' own cost buys only placements; with cost to spare the bot also
// reaches every kind's limit, fires the skills that then appear and enhances.
TEST(GreedyBotTest, WithCostToSpareFillsTheLimitsFiresTheSkillsAndEnhances) {
  BotBattle b;
  ASSERT_NE(b.manager, nullptr);
  Engine& engine = b.engine;
  b.Play(60 * 60, [&](int frame) {
    if (frame == 1) b.manager->IncrementCost(1'000'000);
  });
  EXPECT_TRUE(b.manager->m_isClear);

  int placed = 0, enhanced = 0;
  std::vector<mbFriendInfo*> infos;
  engine.world().FindObjectsOfType(infos);
  for (mbFriendInfo* info : infos)
    if (info->gameObject().layer() == LayerIndex(eLayers::FriendColider)) {
      ++placed;
      enhanced += info->EnhanceCount() > 1;
    }
  EXPECT_EQ(placed, 30);  // five of each kind
  EXPECT_GT(enhanced, 0);
  std::vector<mbFriendSpecialSkill*> skills;
  engine.world().FindObjectsOfType(skills);
  ASSERT_EQ(skills.size(), 1u);
  int fired = 0;
  for (const cSpecialSkillElement& e : skills[0]->m_specialSkillElements) fired += e.m_wasSpecialSkill;
  EXPECT_EQ(fired, 6);
}

// A stray press on the pause button holds game time still; the bot resumes as
// a player would instead of waiting for ever.
TEST(GreedyBotTest, APausedBattleIsResumedAndPlayedOn) {
  BotBattle b;
  ASSERT_NE(b.manager, nullptr);
  b.Play(60 * 120, [&](int frame) {
    if (frame == 600) b.manager->PauseGame();
  });
  EXPECT_TRUE(b.manager->m_isClear);
}

}  // namespace
}  // namespace mamori

#include <gtest/gtest.h>

#include "tests/battle/BattleWorld.h"

namespace mamori {
namespace {
using namespace mamori::test;

struct ClearIsFinalTest : BattleWorld {};

// The last wave is sent and emptied while an earlier, slower wave still has a
// walker to send: the clear comes first, and the walker reaches the goal under
// the clear panel of a battle with one life.
TEST_F(ClearIsFinalTest, AnEnemyAtTheGoalAfterTheClearTakesNoLifeAndBringsNoGameOver) {
  StageData s = SmallStage("Stage_Late");
  s.m_life = 1;
  s.waves.m_waves = {MakeWave(0.1f, EntryPoint::Zero, {"Test/Still", "Test/Walker"}, 5),
                     MakeWave(0.1f, EntryPoint::Zero, {"Test/Still"}, 1)};
  ASSERT_NO_FATAL_FAILURE(Play(s));
  ASSERT_TRUE(RunUntil([&] { return generator()->IsLastEnemyGenerate(); }, 5));
  Frame();
  ASSERT_EQ(LiveEnemies().size(), 1u);
  LiveEnemies().front()->DecrementHP(1000);
  ASSERT_TRUE(manager()->m_isClear);

  ASSERT_TRUE(RunUntil([&] { return LiveEnemies().size() == 2; }, 15))
      << "the earlier wave's still one and walker come after the clear";
  Seconds(20);
  ASSERT_EQ(engine.scenes().ActiveSceneName(), "Stage_Late");
  ASSERT_EQ(LiveEnemies().size(), 1u) << "the walker is through";
  EXPECT_EQ(manager()->m_life, 1);
  EXPECT_EQ(manager()->m_breakThroughEnemyCount, 0);
  EXPECT_FALSE(manager()->isGameOver());
  EXPECT_TRUE(manager()->m_clearUI->activeSelf());
  EXPECT_EQ(manager()->m_clearRank, ClearRank::S);
}

}  // namespace
}  // namespace mamori

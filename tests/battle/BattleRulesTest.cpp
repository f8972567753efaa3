/*
 * Tests the pure battle rules, without an engine: the clear rank, the secret stage condition, and
 * the size and chance of a bean drop.
 */
#include <gtest/gtest.h>

#include "battle/BattleRules.h"

namespace mamori {
namespace {

TEST(BattleRulesTest, RankFollowsTheBreakThroughCount) {
  // The list holds both ends of the ranks S to C; D begins at 7 and has no upper end.
  const std::pair<int, ClearRank> cases[] = {{0, ClearRank::S}, {1, ClearRank::A}, {2, ClearRank::A},
                                             {3, ClearRank::B}, {4, ClearRank::B}, {5, ClearRank::C},
                                             {6, ClearRank::C}, {7, ClearRank::D}, {40, ClearRank::D}};
  for (auto [count, rank] : cases) EXPECT_EQ(RankFromBreakThroughs(count), rank) << count;
}

TEST(BattleRulesTest, SecretStageNeedsExactlyItsRank) {
  SecretStage secret{"Stage_S1", SecretStage::NeedClearRank::A};
  EXPECT_TRUE(UnlocksSecretStage(secret, ClearRank::A));
  EXPECT_FALSE(UnlocksSecretStage(secret, ClearRank::S)) << "better is not enough";
  EXPECT_FALSE(UnlocksSecretStage(secret, ClearRank::B));
  EXPECT_FALSE(UnlocksSecretStage(SecretStage{"", SecretStage::NeedClearRank::S}, ClearRank::S));
}

TEST(BattleRulesTest, BeansDroppedFollowTheMaximumHp) {
  // One bean for each full 100 HP, but at least one: 199 gives 1, 250 gives 2 and 0.5 still gives
  // 1.
  const std::pair<float, int> cases[] = {{40, 1}, {50, 1}, {100, 1}, {199, 1}, {250, 2}, {1000, 10}, {0.5f, 1}};
  for (auto [hp, beans] : cases) EXPECT_EQ(BeanDropCount(hp), beans) << hp;
  int drops = 0;
  // A true result adds 1, so the sum is the number of draws from 0 to 99 that drop beans.
  for (int draw = 0; draw < 100; ++draw) drops += BeanDropHappens(draw);
  EXPECT_EQ(drops, 51);
}

}  // namespace
}  // namespace mamori

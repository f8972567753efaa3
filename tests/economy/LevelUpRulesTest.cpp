/*
 * Checks the level-up arithmetic without an engine or a save. A table pins labels and prices,
 * including levels outside 1 to 99, and a sweep compares the shown powers with the function the
 * battle uses.
 */
#include "economy/LevelUpRules.h"

#include <gtest/gtest.h>

#include "friends/DecimalText.h"
#include "friends/FriendLevel.h"

namespace mamori {
namespace {

// A price is base × 5 × level, floored: 2.35 at level 1 gives 11.75, so 11. From level 2 the power
// is base × (1 + level / 10), so base 10 at level 50 shows 60.
struct PageCase {
  float base;
  int level;
  const char *nowLv, *nextLv, *nowPower, *nextPower, *price;
  // Still a number at the maximum, 10 × 5 × 99 = 4950, although the label then reads "Complete".
  int needMameNum;
};

// The power is the battle's at each level: the base itself at level 1.
const PageCase kPages[] = {
    {10, 1, "1", "2", "10", "12", "50", 50},
    {10, 2, "2", "3", "12", "13", "100", 100},
    {10, 50, "50", "51", "60", "61", "2500", 2500},
    {10, 98, "98", "MAX", "108", "109", "4900", 4900},
    {10, 99, "MAX", "MAX", "109", "MAX", "Complete", 4950},
    {2.35f, 1, "1", "2", "2.35", "2.82", "11", 11},
    {1.25f, 3, "3", "4", "1.63", "1.75", "18", 18},
    {15, 98, "98", "MAX", "162", "163.5", "7350", 7350},
    // A damaged save: below 1 reads as 1 (no negative price), above 99 as the maximum.
    {10, 0, "1", "2", "10", "12", "50", 50},
    {10, -7, "1", "2", "10", "12", "50", 50},
    {10, 150, "MAX", "MAX", "109", "MAX", "Complete", 4950},
};

TEST(LevelUpRulesTest, LabelsAndPriceOfAPage) {
  for (const PageCase& c : kPages) {
    SCOPED_TRACE(testing::Message() << "base " << c.base << " level " << c.level);
    const LevelUpPage page = LevelUpPageFor(c.base, c.level);
    EXPECT_EQ(page.nowLv, c.nowLv);
    EXPECT_EQ(page.nextLv, c.nextLv);
    EXPECT_EQ(page.nowPower, c.nowPower);
    EXPECT_EQ(page.nextPower, c.nextPower);
    EXPECT_EQ(page.needMame, c.price);
    EXPECT_EQ(page.needMameNum, c.needMameNum);
  }
}

TEST(LevelUpRulesTest, ThePriceIsFlooredInSinglePrecision) {
  EXPECT_EQ(LevelUpPrice(3.33f, 7), 116);   // 16.65 × 7 = 116.55
  EXPECT_EQ(LevelUpPrice(0.1f, 3), 1);      // 0.5 × 3 = 1.5
  EXPECT_EQ(LevelUpPrice(1e6f, 98), 490'000'000);
}

TEST(LevelUpRulesTest, EveryLevelShowsTheBattlesPowerAndTheNextLevelsPower) {
  for (float base : {10.0f, 2.35f, 3.33f, 110.0f}) {
    // Stops one short of the maximum, where the next power is the word MAX and no number.
    for (int level = 1; level < kMaxFriendLv; ++level) {
      const LevelUpPage page = LevelUpPageFor(base, level);
      ASSERT_EQ(page.nowPower, ShortestDecimal(LevelAtkPower(base, level))) << base << " at " << level;
      ASSERT_EQ(page.nextPower, ShortestDecimal(LevelAtkPower(base, level + 1))) << base << " at " << level;
    }
  }
}

}  // namespace
}  // namespace mamori

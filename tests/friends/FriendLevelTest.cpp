/*
 * Tests how a kind's level raises its attack power, from the formula to the damage an enemy takes.
 * The level is stored under the kind's name, so the conversion between names and ids is tested
 * too. A placed friend takes up its kind's stored level and holds the raised power in its own
 * info. Both battle tests save the level before they place the friend.
 */
#include <gtest/gtest.h>

#include "friends/FriendLevel.h"
#include "friends/eFriendID.h"
#include "progress/save.h"
#include "tests/friends/FriendWorld.h"

namespace mamori {
namespace {
using namespace mamori::test;

struct LevelCase {
  float base;
  int level;
  float power;
};
// Compared exactly: the result is the float nearest the decimal shown.
const LevelCase kLevelCases[] = {
    {10, 1, 10},         {10, 2, 12},       {10, 3, 13},      {12.5f, 7, 21.25f}, {1.25f, 3, 1.63f},
    {3.33f, 2, 4},       {2.35f, 1, 2.35f}, {15, 99, 163.5f}, {10, 10, 20},       {0, 5, 0},
    {1.005f, 1, 1.005f}, {7, 0, 7},         {10, -1, 9},
};

// The cases fit base × (1 + level / 10): 12.5 at level 7 is 12.5 × 1.7 = 21.25, and 1.25 at level
// 3 is 1.625, expected as 1.63. Level 1 stands apart and gives the base itself. Levels 0 and -1
// are not clamped to 1: 10 at level -1 gives 9.
TEST(FriendLevelTest, TheLevelRaisesThePowerByATenthPerLevelRoundedToTwoDecimals) {
  for (const LevelCase& c : kLevelCases)
    EXPECT_EQ(LevelAtkPower(c.base, c.level), c.power) << c.base << " at level " << c.level;
}

TEST(FriendLevelTest, LevelOneKeepsTheBaseUnroundedAndTwoIsOnePointTwoTimes) {
  EXPECT_EQ(LevelAtkPower(2.355f, 1), 2.355f) << "no rounding at level 1";
  EXPECT_EQ(LevelAtkPower(2.355f, 2), 2.83f) << "2.826 rounded";
  EXPECT_EQ(LevelAtkPower(50, 2), 60) << "1.2 times, not 1.1";
}

TEST(FriendLevelTest, KindNamesAreTheLevelKeys) {
  const char* names[] = {"Friend001", "Friend002", "Friend003", "Friend004", "Friend005", "Friend006"};
  for (int i = 0; i < kFriendKindCount; ++i) {
    const auto id = static_cast<eFriendID>(i);
    EXPECT_EQ(FriendIDName(id), names[i]);
    EXPECT_EQ(FriendIDFromName(names[i]), id);
  }
  EXPECT_EQ(FriendIDFromName("friend001"), std::nullopt);
  EXPECT_EQ(FriendIDFromName("Friend007"), std::nullopt);
  // 6 is one past the last kind and has to give an empty name.
  EXPECT_EQ(FriendIDName(static_cast<eFriendID>(6)), "");
}

struct FriendLevelWorld : FriendWorld {};

TEST_F(FriendLevelWorld, APlacedFriendFightsWithItsKindsStoredLevel) {
  ASSERT_NO_FATAL_FAILURE(StartBattle());
  // Kind 2 levelled to 7, kind 0 never levelled.
  save::Save_FriendLv("Friend003", 7);
  ParamFriend levelled = Kind(12.5f, 3, 1);
  levelled.m_id = eFriendID::Friend003;
  ParamFriend fresh = Kind(2.35f, 3, 1);
  fresh.m_id = eFriendID::Friend001;
  GameObject* a = PlaceFriend(MakeKind(levelled), {-4, 3});
  GameObject* b = PlaceFriend(MakeKind(fresh), {4, 3});
  Frame();
  EXPECT_EQ(Info(a)->m_lv, 7);
  EXPECT_EQ(Info(a)->AtkPower(), 21.25f);
  EXPECT_EQ(Info(b)->m_lv, 1) << "no stored level reads as 1";
  EXPECT_EQ(Info(b)->AtkPower(), 2.35f);
  // Radius, interval and price do not follow the level.
  EXPECT_EQ(Info(a)->AtkRadius(), 3);
  EXPECT_EQ(Info(a)->AtkRate(), 1);
  EXPECT_EQ(Info(a)->Cost(), levelled.m_cost);
}

TEST_F(FriendLevelWorld, TheLevelAppliedIsTheDamageDealt) {
  ASSERT_NO_FATAL_FAILURE(StartBattle());
  save::Save_FriendLv("Friend002", 3);
  ParamFriend p = Kind(10, 3, 0.5f);
  p.m_id = eFriendID::Friend002;
  GameObject* f = PlaceFriend(MakeKind(p), {0, 0});
  mbEnemyBehaviour* enemy = PlaceEnemy("Test/Still250", {1.5f, 0});
  // Stops at the first frame in which the enemy has lost health, so a single hit of 10 × 1.3 = 13
  // is measured. Running on would add further hits at the 0.5 interval.
  ASSERT_TRUE(RunUntil([&] { return enemy->m_hp < 250; }, 2));
  EXPECT_EQ(enemy->m_hp, 250 - 13);
  EXPECT_EQ(Info(f)->AtkPower(), 13);
}

}  // namespace
}  // namespace mamori

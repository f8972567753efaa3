/*
 * Checks the per-kind friend counter by itself, with a bare Engine and hand-made labels instead of
 * a whole screen. The fixture wires one count label and one limit label per kind and runs a tick.
 * The tests then raise counts, ask whether the kind can still be placed, and read the labels after
 * ShowUI_CharaCount.
 */
#include "friends/mbFriendCounter.h"

#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/ui/Text.h"

namespace mamori {
namespace {

struct FriendCounterTest : ::testing::Test {
  Engine engine{EngineConfig{.seed = 1, .logEcho = false}};
  mbFriendCounter* counter = nullptr;
  std::array<Text*, kFriendKindCount> now{}, max{};

  void SetUp() override {
    GameObject* go = engine.world().Create("FriendCounter");
    counter = go->AddComponent<mbFriendCounter>();
    for (int i = 0; i < kFriendKindCount; ++i) {
      now[i] = engine.world().Create("Now", &go->transform())->AddComponent<Text>();
      max[i] = engine.world().Create("Max", &go->transform())->AddComponent<Text>();
      // The row index is the kind's value, so now[2] belongs to Friend003 and now[4] to Friend005.
      counter->m_friendCountUI[i] = {Ref<Text>(now[i]), Ref<Text>(max[i])};
    }
    engine.Tick(1.0 / 60);
  }
  static bool IsRed(const Text* t) { return t->color.r == 1 && t->color.g == 0 && t->color.b == 0; }
  static bool IsWhite(const Text* t) { return t->color.r == 1 && t->color.g == 1 && t->color.b == 1; }
};

TEST_F(FriendCounterTest, RowsShowCountsAndLimitWhiteUntilAKindReachesItThenRedForThatKindOnly) {
  counter->ShowUI_CharaCount();
  for (int i = 0; i < kFriendKindCount; ++i) {
    EXPECT_EQ(now[i]->text, "0");
    EXPECT_EQ(max[i]->text, "5");
    EXPECT_TRUE(IsWhite(now[i]) && IsWhite(max[i]));
  }
  // Four of five still leaves room. The fifth fills the kind, so the limit is the number allowed,
  // not the number below it.
  for (int n = 0; n < 4; ++n) counter->IncrementCharaCount(eFriendID::Friend003);
  EXPECT_TRUE(counter->CanGeneChara(eFriendID::Friend003));
  counter->IncrementCharaCount(eFriendID::Friend003);
  EXPECT_FALSE(counter->CanGeneChara(eFriendID::Friend003));
  EXPECT_TRUE(counter->CanGeneChara(eFriendID::Friend001));
  // The UI follows only when it is shown again.
  EXPECT_EQ(now[2]->text, "0");
  counter->ShowUI_CharaCount();
  EXPECT_EQ(now[2]->text, "5");
  EXPECT_TRUE(IsRed(now[2]) && IsRed(max[2]));
  EXPECT_TRUE(IsWhite(now[0]) && IsWhite(max[0]));
}

TEST_F(FriendCounterTest, AnAuthoredLimitHoldsForEveryKindAndAMissingLabelIsSkipped) {
  counter->MaxCharaNum = 2;
  // Row 4 loses only its count label. Its limit label must still be written and coloured, while
  // now[4] keeps the empty text it was created with.
  counter->m_friendCountUI[4].m_nowCountText = {};
  counter->IncrementCharaCount(eFriendID::Friend005);
  counter->IncrementCharaCount(eFriendID::Friend005);
  EXPECT_FALSE(counter->CanGeneChara(eFriendID::Friend005));
  counter->ShowUI_CharaCount();
  EXPECT_EQ(max[4]->text, "2");
  EXPECT_TRUE(IsRed(max[4]));
  EXPECT_EQ(now[4]->text, "");
}

}  // namespace
}  // namespace mamori

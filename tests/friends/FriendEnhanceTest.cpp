/*
 * Checks enhancement first as bare arithmetic, then through the screen: a tap on a placed friend
 * opens the panel, the panel's button buys, and cost, power, count and star label are read back.
 * The screen tests share one fixture friend of power 10 and price 50, so its first enhancement
 * goes from 10 to 12 for 60. StartWithFriend has to run before `placed`, and anything that reads
 * it, can be used.
 */
#include <gtest/gtest.h>

#include <vector>

#include "friends/EnhanceRules.h"
#include "platform/render/TextMesh.h"
#include "tests/friends/FriendScreenWorld.h"

namespace mamori {
namespace {
using namespace mamori::test;

// The price and power of five enhancements in a row, from a starting power and a placement price.
TEST(EnhanceRulesTest, FiveEnhancementsInARowPriceAndRaiseInSinglePrecision) {
  // Each expected power equals 1.2 times the one before with the fraction dropped: 14 gives 16.8
  // and so 16, and 12.1 gives 14.52 and so 14.
  const struct {
    float power;
    int cost;
    std::vector<int> prices;
    std::vector<float> powers;
  } cases[] = {{10, 50, {60, 74, 92, 114, 145}, {12, 14, 16, 19, 22}},
               {12.1f, 30, {42, 58, 78, 106, 140}, {14, 16, 19, 22, 26}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.power);
    float power = c.power;
    for (int k = 1; k <= 5; ++k) {
      // The price is taken from the power before this enhancement, so it must be asked for before
      // `power` is replaced. In the first case the second price, 74, belongs to power 12 and not
      // to 14.
      EXPECT_EQ(EnhancePrice(power, k, c.cost), c.prices[static_cast<size_t>(k - 1)]) << "enhancement " << k;
      power = EnhancedAtkPower(power);
      EXPECT_EQ(power, c.powers[static_cast<size_t>(k - 1)]) << "enhancement " << k;
    }
  }
}

struct FriendEnhanceTest : FriendScreenWorld {
  std::shared_ptr<const ParamFriend> kind;
  GameObject* placed = nullptr;
  glm::vec2 at{-2, -2};

  // A friend of power 10 and price 50 standing at `at`, with plenty to spend.
  void StartWithFriend() {
    ASSERT_NO_FATAL_FAILURE(StartScreen());
    // The price is set before MakeKind, since the kind is held as const from then on. Every friend
    // placed from it shares this one object.
    ParamFriend p = Kind(10, 3, 1);
    p.m_cost = 50;
    kind = MakeKind(p);
    placed = PlaceFriend(kind, at);
    Frame();
    SetCost(5000);
  }
  mbFriendInfo* info() { return Info(placed); }
  // The ground point is two-dimensional: its y becomes the world's z, at height 0.
  void TapFriend() { TapAt(ScreenOf({at.x, 0, at.y})); }
  // A destroyed star can remain among the children while its removal is pending. Those are
  // skipped, or a star that has just been replaced would be counted as a second one.
  std::vector<GameObject*> Stars() {
    std::vector<GameObject*> out;
    for (Transform* child : placed->transform().children())
      if (child->gameObject().name() == "EnhanceStar(Clone)" && !child->gameObject().destroyPending())
        out.push_back(&child->gameObject());
    return out;
  }
};

TEST_F(FriendEnhanceTest, EachEnhancementPaysItsPriceRaisesThePowerAndLeavesOneStarLabelTheSixthIsRefused) {
  ASSERT_NO_FATAL_FAILURE(StartWithFriend());
  // Placed from the same shared kind, so an enhancement that wrote to the kind instead of the one
  // friend would show up in the twin's power at the end.
  GameObject* twin = PlaceFriend(kind, {3, -2});
  Frame();
  const struct {
    const char* before;
    const char* after;
    int price;
    const char* star;
  } steps[] = {{"10", "12", 60, "★"},
               {"12", "14", 74, "★★"},
               {"14", "16", 92, "★★★"},
               {"16", "19", 114, "★★★★"},
               {"19", "22", 145, "MAX"}};
  // The count starts at 1 for a friend never enhanced, so five purchases end at 6. The check
  // inside the loop advances k once per step.
  int k = 1;
  for (const auto& step : steps) {
    SCOPED_TRACE(step.star);
    TapFriend();
    ASSERT_TRUE(Shown(selector()->m_frinedEnhanceUI));
    EXPECT_EQ(enhance()->m_beforeAtkPowerText->text, step.before);
    EXPECT_EQ(enhance()->m_afterAtkPowerText->text, step.after);
    EXPECT_EQ(enhance()->m_needCostText->text, std::to_string(step.price));
    const int cost = manager()->Cost();
    ASSERT_NO_FATAL_FAILURE(TapButton("EnhanceButton"));
    EXPECT_FALSE(Shown(selector()->m_frinedEnhanceUI)) << "the panel closes itself";
    EXPECT_EQ(manager()->Cost(), cost - step.price);
    EXPECT_EQ(info()->EnhanceCount(), ++k);
    // The number shown in the panel before the purchase must be the power the friend really gets,
    // so the expected value is parsed from that same text.
    EXPECT_EQ(info()->AtkPower(), std::stof(step.after));
    Frame();
    std::vector<GameObject*> stars = Stars();
    ASSERT_EQ(stars.size(), 1u);
    std::vector<TextMesh*> labels;
    stars[0]->GetComponentsInChildren(labels, true);
    ASSERT_FALSE(labels.empty());
    for (TextMesh* label : labels) EXPECT_EQ(label->text, step.star);
    EXPECT_EQ(stars[0]->transform().localPosition(), glm::vec3(0, 0.06f, -0.5f));
  }
  // Fully enhanced: the panel opens for the sale only, its enhance button grey; nothing is paid.
  const int cost = manager()->Cost();
  TapFriend();
  ASSERT_TRUE(Shown(selector()->m_frinedEnhanceUI));
  EXPECT_EQ(enhance()->m_afterAtkPowerText->text, "MAX");
  EXPECT_FALSE(enhance()->m_btnDoEnhance->interactable());
  EXPECT_TRUE(IsGrey(enhance()->m_btnDoEnhance->GetComponent<Image>()->color));
  // The tap is sent although the button is grey: the checks that follow show that it changes
  // neither count, power nor cost.
  ASSERT_NO_FATAL_FAILURE(TapButton("EnhanceButton"));
  EXPECT_EQ(info()->EnhanceCount(), 6);
  EXPECT_EQ(info()->AtkPower(), 22);
  EXPECT_EQ(manager()->Cost(), cost);
  // The other friend of the kind is as it was placed.
  EXPECT_EQ(Info(twin)->AtkPower(), 10);
  EXPECT_EQ(Info(twin)->EnhanceCount(), 1);
}

TEST_F(FriendEnhanceTest, TheButtonFollowsTheCostEveryFrameAndThePriceShownStays) {
  ASSERT_NO_FATAL_FAILURE(StartWithFriend());
  // One short of the first price, 60.
  SetCost(59);
  TapFriend();
  Button* button = enhance()->m_btnDoEnhance.Get();
  Image* image = button->GetComponent<Image>();
  EXPECT_FALSE(button->interactable());
  EXPECT_TRUE(IsGrey(image->color));
  // A grey button takes no tap.
  ASSERT_NO_FATAL_FAILURE(TapButton("EnhanceButton"));
  EXPECT_EQ(info()->EnhanceCount(), 1);
  EXPECT_EQ(manager()->Cost(), 59);

  // An enemy dies while the panel is open: usable from the next frame, at the same price.
  mbEnemyBehaviour* enemy = PlaceEnemy("Test/Still40", {5, 3});  // pays 4
  Frame();
  // 56 plus the 4 paid for the enemy is exactly 60. The cost rises at once with the kill, but the
  // button is checked only after another frame, as it follows the cost frame by frame.
  SetCost(56);
  enemy->DecrementHP(100);
  EXPECT_EQ(manager()->Cost(), 60);
  Frame();
  EXPECT_TRUE(button->interactable());
  EXPECT_TRUE(IsWhite(image->color));
  EXPECT_EQ(enhance()->m_needCostText->text, "60");
  ASSERT_NO_FATAL_FAILURE(TapButton("EnhanceButton"));
  EXPECT_EQ(manager()->Cost(), 0) << "the cost exactly covers the price";
  EXPECT_EQ(info()->EnhanceCount(), 2);
}

TEST_F(FriendEnhanceTest, AnEnhancementBoughtDuringTheAttackDoublingIsPricedWithoutItAndOutlastsIt) {
  ASSERT_NO_FATAL_FAILURE(StartWithFriend());
  info()->AtkBoost(2);  // as the attack-doubling skill does
  ASSERT_EQ(info()->AtkPower(), 20);
  TapFriend();
  // The panel works from the power without the boost, 10, though the friend now attacks with 20.
  // Pricing from 20 would charge for the skill. After the purchase the new power of 12 is doubled
  // to 24, and a boost of 1 brings it back to 12.
  EXPECT_EQ(enhance()->m_beforeAtkPowerText->text, "10");
  EXPECT_EQ(enhance()->m_afterAtkPowerText->text, "12");
  EXPECT_EQ(enhance()->m_needCostText->text, "60");
  const int cost = manager()->Cost();
  ASSERT_NO_FATAL_FAILURE(TapButton("EnhanceButton"));
  EXPECT_EQ(manager()->Cost(), cost - 60);
  EXPECT_EQ(info()->AtkPower(), 24) << "still doubled while the skill lasts";
  info()->AtkBoost(1);  // as the skill's restore does
  EXPECT_EQ(info()->AtkPower(), 12) << "the paid enhancement survives the restore";
  EXPECT_EQ(info()->EnhanceCount(), 2);
}

// Also with game time held still (a guided step, a cut-in): the first guided enhancement is heard.
TEST_F(FriendEnhanceTest, TheSoundLastsItsClipsLengthInRealTimeAtEitherSpeedAndWhileTimeIsHeld) {
  struct Case {
    float scale;
    bool held;
  };
  for (const Case c : {Case{1, false}, Case{2, false}, Case{1, true}}) {
    SCOPED_TRACE(std::to_string(c.scale) + (c.held ? " held" : ""));
    ASSERT_NO_FATAL_FAILURE(StartWithFriend());
    engine.time().SetTimeScale(c.scale);
    TapFriend();
    Seconds(0.6 * c.scale);
    GameObject* button = engine.world().Find("EnhanceButton");
    ASSERT_NE(button, nullptr);
    // Held only once the panel is open, so that just the purchase and its sound run under the
    // hold.
    if (c.held) engine.time().Hold();
    ASSERT_NO_FATAL_FAILURE(Tap(button));
    const double pressed = RealNow() - kStep;  // the click came with the release, a frame ago
    ASSERT_EQ(Named("SE_Enhance(Clone)").size(), 1u);
    // The bound of 300 frames keeps a sound that never ends from hanging the test; the assertion
    // after the loop then reports it.
    for (int i = 0; i < 300 && !Named("SE_Enhance(Clone)").empty(); ++i) Frame();  // real time, even when held
    ASSERT_TRUE(Named("SE_Enhance(Clone)").empty());
    // Start and end are seen only at frame boundaries, hence the tolerance of two steps.
    EXPECT_NEAR(RealNow() - pressed, 0.42, 2 * kStep);
    // The clock outlives the case, so hold and scale are undone before the next one starts its
    // screen.
    if (c.held) engine.time().Release();
    engine.time().SetTimeScale(1);
  }
}

}  // namespace
}  // namespace mamori

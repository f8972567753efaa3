#include <gtest/gtest.h>

#include <string>

#include "friends/EnhanceRules.h"
#include "friends/mbFriendSpecialSkill.h"
#include "platform/input/Pointer.h"
#include "tests/friends/FriendScreenWorld.h"

namespace mamori {
namespace {
using namespace mamori::test;

TEST(SellRefundTest, HalfOfWhatWasPaidRoundedDown) {
  const struct {
    int paid, refund;
  } cases[] = {{0, 0}, {1, 0}, {100, 50}, {161, 80}, {735, 367}, {-20, 0}};
  for (const auto& c : cases) EXPECT_EQ(SellRefund(c.paid), c.refund) << c.paid;
}

// Selling a placed friend from its enhancement panel, tapped as a player does.
struct FriendSellTest : FriendScreenWorld {
  const glm::vec2 at{-2, -2};

  void Start() {
    ASSERT_NO_FATAL_FAILURE(StartScreen());
    Seconds(2.5);  // the start overlay is gone
    SetCost(5000);
  }
  void OpenPanel() {
    TapGround(at);
    ASSERT_TRUE(Shown(selector()->m_frinedEnhanceUI));
  }
  GameObject* Dialog() { return enhance()->m_sellDialog.Get(); }
  int Count(eFriendID id) { return counter()->GetCharaCount(id); }
  std::string CountLabel(eFriendID id) { return counter()->m_friendCountUI[FriendIndex(id)].m_nowCountText->text; }
  int PlacedCount() {
    int n = 0;
    for (GameObject* go : engine.world().FindAllWithTag("Friend")) n += !go->destroyPending();
    return n;
  }
  void Back() {
    Pointer& pointer = engine.Service<Pointer>();
    pointer.BeginFrame();
    pointer.PressBack();
    Frame();
    pointer.BeginFrame();
  }
};

// The refund is half of the placement price and of every enhancement paid.
TEST_F(FriendSellTest, SellingGivesBackHalfOfThePriceAndTheEnhancementsAndFreesTheCountAndTheSpot) {
  for (int enhancements : {0, 1, 5}) {
    SCOPED_TRACE(std::to_string(enhancements) + " enhancements");
    ASSERT_NO_FATAL_FAILURE(Start());
    const int before = manager()->Cost();
    ASSERT_NO_FATAL_FAILURE(PlaceThroughScreen(eFriendID::Friend001, at));
    Seconds(0.6);
    for (int k = 0; k < enhancements; ++k) {
      ASSERT_NO_FATAL_FAILURE(OpenPanel());
      ASSERT_NO_FATAL_FAILURE(TapButton("EnhanceButton"));
    }
    const int paid = before - manager()->Cost();
    ASSERT_GT(paid, 0);
    ASSERT_EQ(Count(eFriendID::Friend001), 1);
    ASSERT_NO_FATAL_FAILURE(OpenPanel());
    if (enhancements == 5) {  // fully enhanced: the panel opens to sell only
      EXPECT_FALSE(enhance()->m_btnDoEnhance->interactable());
      EXPECT_EQ(enhance()->m_afterAtkPowerText->text, "MAX");
    }
    const int refund = paid / 2;
    EXPECT_EQ(enhance()->m_sellText->text, "かえす +" + std::to_string(refund)) << "the button says the rule";
    ASSERT_NO_FATAL_FAILURE(TapButton("SellButton"));
    ASSERT_TRUE(Shown(enhance()->m_sellDialog));
    EXPECT_EQ(enhance()->m_sellDialogText->text, "ねこをかえす？ +" + std::to_string(refund) + "人脈");
    const int cost = manager()->Cost();
    ASSERT_NO_FATAL_FAILURE(TapButton("SellYesButton"));
    EXPECT_EQ(manager()->Cost(), cost + refund);
    EXPECT_GT(manager()->m_costText->transform().localScale().x, 1.0f) << "the cost label pulses";
    EXPECT_FALSE(Shown(enhance()->m_sellDialog));
    EXPECT_FALSE(Shown(selector()->m_frinedEnhanceUI));
    EXPECT_EQ(PlacedCount(), 0);
    EXPECT_EQ(Count(eFriendID::Friend001), 0);
    EXPECT_EQ(CountLabel(eFriendID::Friend001), "0");
    // The spot takes a new friend.
    Seconds(0.6);
    TapGround(at);
    EXPECT_EQ(state(), eTouchStatus::FriendSelectUI_Avaiable);
  }
}

TEST_F(FriendSellTest, NoOrBackClosesTheConfirmationAndNothingIsSold) {
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_NO_FATAL_FAILURE(PlaceThroughScreen(eFriendID::Friend001, at));
  Seconds(0.6);
  const int cost = manager()->Cost();
  for (const char* how : {"いいえ", "back"}) {
    SCOPED_TRACE(how);
    ASSERT_NO_FATAL_FAILURE(OpenPanel());
    ASSERT_NO_FATAL_FAILURE(TapButton("SellButton"));
    ASSERT_TRUE(Shown(enhance()->m_sellDialog));
    // The dialog takes a tap on the field: the friend's panel stays under it.
    TapGround({5, 3});
    ASSERT_TRUE(Shown(enhance()->m_sellDialog));
    if (std::string(how) == "back") {
      Back();
    } else {
      ASSERT_NO_FATAL_FAILURE(TapButton("SellNoButton"));
    }
    EXPECT_FALSE(Shown(enhance()->m_sellDialog));
    EXPECT_TRUE(Shown(selector()->m_frinedEnhanceUI)) << "back to the panel";
    EXPECT_EQ(manager()->Cost(), cost);
    EXPECT_EQ(PlacedCount(), 1);
    EXPECT_EQ(Count(eFriendID::Friend001), 1);
    TapGround({5, 3});  // closes the panel
    ASSERT_FALSE(Shown(selector()->m_frinedEnhanceUI));
  }
}

// At the limit the kind's card is grey and its skill button shows; selling
// one frees a place (the card turns white, the count is no longer red) and
// the skill button stays, to be fired once as before.
TEST_F(FriendSellTest, SellingAtTheLimitWhitensTheCardAndKeepsTheSkillButton) {
  ASSERT_NO_FATAL_FAILURE(Start());
  for (int i = 0; i < 5; ++i) ASSERT_NO_FATAL_FAILURE(PlaceThroughScreen(eFriendID::Friend002, {-6.0f + 2.5f * i, 2}));
  Seconds(0.6);
  ASSERT_FALSE(counter()->CanGeneChara(eFriendID::Friend002));
  TapGround({4, -3});  // the select panel tints the cards as it opens
  EXPECT_TRUE(IsGrey(ButtonTint(eFriendID::Friend002)));
  TapGround({4, -3});
  ASSERT_EQ(state(), eTouchStatus::FriendUI_Avaiable);
  Button* skill = selector()->m_friendSpecialSkill->m_specialSkillElements[FriendIndex(eFriendID::Friend002)]
                      .m_execBtn.Get();
  ASSERT_NE(skill, nullptr);
  ASSERT_TRUE(skill->gameObject().activeInHierarchy());

  TapGround({-6, 2});
  ASSERT_TRUE(Shown(selector()->m_frinedEnhanceUI));
  ASSERT_NO_FATAL_FAILURE(TapButton("SellButton"));
  ASSERT_NO_FATAL_FAILURE(TapButton("SellYesButton"));
  EXPECT_EQ(Count(eFriendID::Friend002), 4);
  EXPECT_TRUE(counter()->CanGeneChara(eFriendID::Friend002));
  EXPECT_TRUE(IsWhite(ButtonTint(eFriendID::Friend002)));
  EXPECT_TRUE(IsWhite(counter()->m_friendCountUI[FriendIndex(eFriendID::Friend002)].m_nowCountText->color));
  EXPECT_TRUE(skill->gameObject().activeInHierarchy()) << "a skill earned stays earned";
  EXPECT_EQ(PlacedCount(), 4);
}

}  // namespace
}  // namespace mamori

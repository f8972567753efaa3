/*
 * Covers mbFriendInfo as a friend's own copy of its kind's numbers. The same component sits on a
 * canvas button, where it writes the price into its label, and on placed friends, where it holds a
 * power and an enhancement count that can change while the shared ParamFriend stays as it was. The
 * tests run a frame after wiring or placing and only then read the values.
 */
#include <gtest/gtest.h>

#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIFactory.h"
#include "tests/friends/FriendWorld.h"

namespace mamori {
namespace {
using namespace mamori::test;

struct FriendInfoTest : FriendWorld {
  std::shared_ptr<const ParamFriend> PricedKind() {
    ParamFriend p = Kind(10, 3, 1);
    p.m_id = eFriendID::Friend004;
    p.m_cost = 175;
    p.m_effects = {"Effects/Hit_Star", "Effects/Hit_Pop"};
    return MakeKind(p);
  }
};

TEST_F(FriendInfoTest, AFriendButtonShowsThePriceAndAPlacedFriendWritesNothing) {
  ASSERT_NO_FATAL_FAILURE(StartBattle());
  auto kind = PricedKind();
  World& world = engine.world();
  Canvas* canvas = ui::CreateCanvas(world, "Canvas_Test");
  Button* button =
      ui::CreateButton(world, "FriendButton", &canvas->transform(), RectDef::At({0.5f, 0.5f}, {0, 0}, {200, 200}));
  // The dash is a marker: a label that still shows it after the frame was not written.
  Text* price = ui::CreateText(world, "Price", &button->transform(), RectDef::Stretch(), "-", 30);
  auto* onButton = button->gameObject().AddComponent<mbFriendInfo>();
  onButton->m_paramFriend = kind;
  onButton->m_viewCostText = price;

  // A placed friend given a label elsewhere: it is not in a canvas, so it leaves it alone.
  Text* elsewhere = ui::CreateText(world, "Elsewhere", &canvas->transform(), RectDef::Stretch(), "-", 30);
  GameObject* placed = PlaceFriend(kind, {0, 0});
  Info(placed)->m_viewCostText = elsewhere;
  Frame();
  EXPECT_EQ(price->text, "175");
  EXPECT_EQ(elsewhere->text, "-");
  EXPECT_EQ(onButton->EnhanceCount(), 1);
  EXPECT_EQ(onButton->ID(), eFriendID::Friend004);
}

TEST_F(FriendInfoTest, TwoFriendsOfOneKindChangeIndependently) {
  ASSERT_NO_FATAL_FAILURE(StartBattle());
  auto kind = PricedKind();
  mbFriendInfo* a = Info(PlaceFriend(kind, {-3, 2}));
  mbFriendInfo* b = Info(PlaceFriend(kind, {3, 2}));
  Frame();
  EXPECT_EQ(a->AtkPower(), b->AtkPower());
  EXPECT_EQ(a->EnhanceCount(), 1);
  EXPECT_EQ(b->EnhanceCount(), 1);
  a->AtkPower(12);
  a->EnhanceCount(2);
  EXPECT_EQ(b->AtkPower(), 10);
  EXPECT_EQ(b->EnhanceCount(), 1);
  // If the setter wrote through to the shared asset, this and the friend placed below would read
  // 12.
  EXPECT_EQ(kind->m_atkPower, 10) << "the asset is read-only";
  // A third placed later starts from the asset, not from the enhanced one.
  mbFriendInfo* c = Info(PlaceFriend(kind, {0, -3}));
  Frame();
  EXPECT_EQ(c->AtkPower(), 10);
  EXPECT_EQ(c->EnhanceCount(), 1);
  // The hit effects are the asset's own array, shared.
  EXPECT_EQ(&a->Effects(), &kind->m_effects);
  // Addresses are compared, so Effects() has to hand out a reference to the kind's array; an equal
  // copy would fail.
  EXPECT_EQ(&c->Effects(), &kind->m_effects);
}

}  // namespace
}  // namespace mamori

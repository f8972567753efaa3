/*
 * Plays the placing of friends through the pointer, from a field tap to the select UI, a card, the
 * OK UI and the friend on the ground, and checks where that path is refused or cancelled. The
 * steps depend on the selector's touch status, so a test has to be back in the idle state before a
 * field tap can open the select UI again. Cost and the count per kind are the shared state behind
 * the card colours, the refusals and the skill buttons. Further tests cover what the field UI
 * draws and which taps it must not receive, and one checks number formatting without a screen.
 */
#include <gtest/gtest.h>

#include "friends/DecimalText.h"
#include "friends/mbFriendSpecialSkill.h"
#include "game/eLayers.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/RectTransform.h"
#include "tests/friends/FriendScreenWorld.h"

namespace mamori {
namespace {
using namespace mamori::test;

struct FriendPlacementTest : FriendScreenWorld {
  // The small field with a forbidden zone on the right and a rock in the middle.
  static StageData FieldWithForbiddenGround() {
    StageData s = SmallStage("Stage_Placement");
    // The boxes are given as centre and full size in x and z: the zone spans x 4 to 8 and z 2 to
    // 4, the rock x -1 to 1 and z 2 to 4. The points tapped in the forbidden ground test rely on
    // these edges.
    s.field.forbidden = {GroundBox{{6, 3}, {4, 2}, 0}};
    FieldObstacle rock;
    rock.box = GroundBox{{0, 3}, {2, 2}, 0};
    s.field.obstacles = {rock};
    return s;
  }
  int Markers() { return static_cast<int>(Named("DoNotFriendGene(Clone)").size()); }
  // Looks for the "(Clone)" suffix, so the cards of the select UI, named "FriendButton_" plus the
  // kind, are not taken for placed friends.
  std::vector<GameObject*> Placed(eFriendID id) { return Named(std::string(FriendIDName(id)) + "(Clone)"); }
};

// Walks one screen through idle, select and OK in turn, so each block starts from the state the
// one before it left behind.
TEST_F(FriendPlacementTest, AFieldTapInEachStateOfTheFriendUI) {
  ASSERT_NO_FATAL_FAILURE(StartScreen());
  mbFriendSelector* s = selector();
  EXPECT_EQ(state(), eTouchStatus::FriendUI_Avaiable);
  EXPECT_FALSE(Shown(s->m_selectFriend));

  // Idle: the select UI opens at the tap.
  const glm::vec2 tap = ScreenOf({-3, 0, -2});
  TapAt(tap);
  EXPECT_EQ(state(), eTouchStatus::FriendSelectUI_Avaiable);
  EXPECT_TRUE(Shown(s->m_selectFriend));
  EXPECT_TRUE(Logged("フレンド生成可能箇所です"));
  // The selector keeps the tap in screen pixels with z 0, not as a point of the world, and the
  // select UI's root is moved to that same pixel.
  EXPECT_EQ(s->m_selectFriendGenePoint, glm::vec3(tap, 0));
  EXPECT_EQ(glm::vec2(s->m_selectFriend->transform().position()), tap);

  // Select UI open: a field tap only closes it.
  TapGround({4, -1});
  // The tap that closes the UI is used up by that: it does not open the UI again at the new spot.
  EXPECT_EQ(state(), eTouchStatus::FriendUI_Avaiable);
  EXPECT_FALSE(Shown(s->m_selectFriend));

  // OK UI open: a field tap changes nothing; cancel goes back to idle without paying.
  TapGround({-3, -2});
  ASSERT_NO_FATAL_FAILURE(TapButton("FriendButton_Friend001"));
  EXPECT_EQ(state(), eTouchStatus::FriendOKUI_Avaiable);
  EXPECT_TRUE(Shown(s->m_okUI));
  EXPECT_FALSE(Shown(s->m_selectFriend));
  TapGround({4, -1});
  EXPECT_EQ(state(), eTouchStatus::FriendOKUI_Avaiable);
  // The OK UI, the radius circle and the place marker appear together and must also vanish
  // together on cancel.
  EXPECT_TRUE(Shown(s->m_okUI) && Shown(s->m_friendRad) && Shown(s->m_friendPlacePosGO));
  ASSERT_NO_FATAL_FAILURE(TapButton("CancelButton"));
  EXPECT_EQ(state(), eTouchStatus::FriendUI_Avaiable);
  EXPECT_FALSE(Shown(s->m_okUI) || Shown(s->m_friendRad) || Shown(s->m_friendPlacePosGO));
  // 300 is the cost a battle starts with here. Choosing a card takes nothing from it; the price is
  // paid on OK.
  EXPECT_EQ(manager()->Cost(), 300);
  EXPECT_TRUE(Placed(eFriendID::Friend001).empty());
}

// The second round switches the ground's collider off, so the placing point cannot depend on a hit
// there. A new screen for each round brings the cost back to 300 and the count to zero.
TEST_F(FriendPlacementTest, OkPaysAndPlacesTheFriendOnTheGroundUnderTheTapWithOrWithoutAColliderThere) {
  for (bool groundCollider : {true, false}) {
    SCOPED_TRACE(groundCollider ? "on the ground's collider" : "on no collider at all");
    ASSERT_NO_FATAL_FAILURE(StartScreen());
    if (!groundCollider) engine.world().Find("Ground")->GetComponent<BoxCollider>()->SetEnabled(false);
    ASSERT_NO_FATAL_FAILURE(PlaceThroughScreen(eFriendID::Friend002, {3.25f, -1.5f}));
    EXPECT_EQ(state(), eTouchStatus::FriendUI_Avaiable);
    // Friend002 costs 80, so 220 remains, and the label must already say so.
    EXPECT_EQ(manager()->Cost(), 300 - 80);
    EXPECT_EQ(manager()->m_costText->text, "220");
    EXPECT_EQ(counter()->GetCharaCount(eFriendID::Friend002), 1);
    std::vector<GameObject*> placed = Placed(eFriendID::Friend002);
    ASSERT_EQ(placed.size(), 1u);
    const glm::vec3 at = placed[0]->transform().position();
    EXPECT_EQ(at.y, 0);
    // The point goes from the world to a pixel and back to the ground, so x and z are compared
    // with a small tolerance, while the height must be exactly 0.
    EXPECT_NEAR(at.x, 3.25f, 1e-3);
    EXPECT_NEAR(at.z, -1.5f, 1e-3);
    EXPECT_EQ(placed[0]->layer(), LayerIndex(eLayers::FriendColider));
  }
}

TEST_F(FriendPlacementTest, ATapOnAPlacedFriendOpensTheEnhancementPanelAlsoOnAFullyEnhancedOne) {
  ASSERT_NO_FATAL_FAILURE(StartScreen());
  ASSERT_NO_FATAL_FAILURE(PlaceThroughScreen(eFriendID::Friend001, {-2, -2}));
  Frame();
  // at(0) throws if nothing was placed, which ends the test before a bad pointer is used.
  mbFriendInfo* placed = Info(Placed(eFriendID::Friend001).at(0));
  const glm::vec2 onFriend = ScreenOf({-2, 0, -2});

  TapAt(onFriend);
  mbFriendSelector* s = selector();
  EXPECT_TRUE(Shown(s->m_frinedEnhanceUI));
  EXPECT_FALSE(Shown(s->m_selectFriend));
  // The enhancement panel has no touch status of its own: the state stays idle while it is open,
  // so its visibility has to be checked separately.
  EXPECT_EQ(state(), eTouchStatus::FriendUI_Avaiable);
  EXPECT_EQ(glm::vec2(s->m_frinedEnhanceUI->transform().position()), onFriend);
  EXPECT_EQ(enhance()->FriendInfo(), placed);
  EXPECT_EQ(enhance()->m_needCostText->text, "120");  // 20 × 1 + 100

  // With the panel open, any field tap only closes it.
  TapGround({4, -1});
  EXPECT_FALSE(Shown(s->m_frinedEnhanceUI));
  EXPECT_FALSE(Shown(s->m_selectFriend));

  // Fully enhanced, it can still be sold from the panel.
  placed->EnhanceCount(6);
  TapAt(onFriend);
  EXPECT_TRUE(Shown(s->m_frinedEnhanceUI));
  EXPECT_FALSE(Shown(s->m_selectFriend));
  // A tap on a friend is handled before the ground is judged, so it leaves no refusal marker
  // although the spot is taken.
  EXPECT_EQ(Markers(), 0);
}

TEST_F(FriendPlacementTest, ForbiddenGroundObstaclesAndTheAreaOffTheFieldShowTheMarkerAndStayIdle) {
  const struct {
    const char* where;
    glm::vec2 xz;
  } cases[] = {{"forbidden zone", {6.5f, 3.2f}}, {"rock", {0.2f, 2.8f}}, {"off the field", {-10.6f, 0}}};
  ASSERT_NO_FATAL_FAILURE(StartScreen(FieldWithForbiddenGround()));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.where);
    // The log runs on through the cases of one screen, so a refusal is recognised by the count
    // rising by one and not by the text being present.
    const int refusals = LogCount("フレンド生成不可");
    const glm::vec2 tap = ScreenOf({c.xz.x, 0, c.xz.y});
    ASSERT_GT(tap.x, 0) << "the point must be on screen";
    TapAt(tap);
    EXPECT_EQ(LogCount("フレンド生成不可"), refusals + 1);
    EXPECT_EQ(state(), eTouchStatus::FriendUI_Avaiable);
    EXPECT_FALSE(Shown(selector()->m_selectFriend));
    ASSERT_EQ(Markers(), 1);
    EXPECT_EQ(glm::vec2(Named("DoNotFriendGene(Clone)")[0]->transform().position()), tap);
    // Waiting the marker out also clears the way for the next case, which expects exactly one.
    Seconds(0.5);
    EXPECT_EQ(Markers(), 0) << "the marker lasts half a second";
  }
  // Right beside the zone the ground takes friends.
  TapGround({3.5f, 3.2f});
  EXPECT_EQ(state(), eTouchStatus::FriendSelectUI_Avaiable);
}

// A friend placed half on top of another hides both from the finger: a tap
// where even the smallest friend's body would overlap a placed one's is
// refused like forbidden ground, and just beyond it the ground takes one.
TEST_F(FriendPlacementTest, ATapWhereANewFriendWouldOverlapAPlacedOnesBodyShowsTheMarker) {
  const struct {
    const char* what;
    eFriendID placed;  // a cat's body reaches 0.45, a bear's 0.54; the smallest friend's 0.45
    float away;        // world units from its centre, along the ground's x
    bool refused;
  } cases[] = {{"40 px beside a cat, off its collider", eFriendID::Friend001, 40.0f / 83.08f, true},
               {"0.85 from a cat", eFriendID::Friend001, 0.85f, true},
               {"0.95 from a cat", eFriendID::Friend001, 0.95f, false},
               {"0.95 from a bear", eFriendID::Friend006, 0.95f, true},
               {"1.05 from a bear", eFriendID::Friend006, 1.05f, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_NO_FATAL_FAILURE(StartScreen());
    // A bear costs 300, the whole starting cost, and would leave nothing for the second friend.
    SetCost(1000);
    ASSERT_NO_FATAL_FAILURE(PlaceThroughScreen(c.placed, {-2, -2}));
    Frame();
    const int refusals = LogCount("フレンド生成不可");
    TapGround({-2 + c.away, -2});
    EXPECT_EQ(LogCount("フレンド生成不可"), refusals + (c.refused ? 1 : 0));
    EXPECT_EQ(Markers(), c.refused ? 1 : 0);
    EXPECT_FALSE(Shown(selector()->m_frinedEnhanceUI)) << "the tap is beside the friend, not on it";
    if (c.refused) {
      EXPECT_EQ(state(), eTouchStatus::FriendUI_Avaiable);
      continue;
    }
    ASSERT_EQ(state(), eTouchStatus::FriendSelectUI_Avaiable);
    // The placing is carried through to OK, which shows that the accepted spot really takes a
    // friend and does not merely open the select UI.
    ASSERT_NO_FATAL_FAILURE(TapButton("FriendButton_Friend001"));
    ASSERT_NO_FATAL_FAILURE(TapButton("OKButton"));
    // The new friend is a Friend001, so beside a placed one of that kind there are two, and beside
    // a bear one.
    EXPECT_EQ(Placed(eFriendID::Friend001).size(), c.placed == eFriendID::Friend001 ? 2u : 1u);
  }
}

// The two reasons for grey are kept apart: Friend002 is affordable but at its limit, Friend006 is
// below its limit but too dear.
TEST_F(FriendPlacementTest, ButtonsAreGreyWhenThePriceIsNotCoveredOrTheKindIsAtItsLimitAndAreRefusedSo) {
  ASSERT_NO_FATAL_FAILURE(StartScreen());
  SetCost(250);
  // Raises the count to the limit of five without placing anyone. This comes before the field tap
  // because the cards get their colours as the select UI opens.
  for (int i = 0; i < 5; ++i) counter()->IncrementCharaCount(eFriendID::Friend002);
  TapGround({-3, -2});
  const struct {
    eFriendID id;
    bool grey;
  } cases[] = {{eFriendID::Friend001, false}, {eFriendID::Friend002, true},  // 80, but at the limit
               {eFriendID::Friend003, false}, {eFriendID::Friend004, false},  // 200
               {eFriendID::Friend005, false}, {eFriendID::Friend006, true}};  // 300
  for (const auto& c : cases) {
    SCOPED_TRACE(FriendIDName(c.id));
    EXPECT_EQ(IsGrey(ButtonTint(c.id)), c.grey);
    // Tested as well as grey so that a tint that is neither of the two cannot pass.
    EXPECT_EQ(IsWhite(ButtonTint(c.id)), !c.grey);
  }
  for (eFriendID refused : {eFriendID::Friend002, eFriendID::Friend006}) {
    const int before = LogCount("人脈が足りません..");
    ASSERT_NO_FATAL_FAILURE(TapButton("FriendButton_" + std::string(FriendIDName(refused))));
    EXPECT_EQ(LogCount("人脈が足りません.."), before + 1);
    // A refused card leaves the select UI open, so the next one can be pressed without another
    // field tap.
    EXPECT_EQ(state(), eTouchStatus::FriendSelectUI_Avaiable);
    EXPECT_TRUE(Shown(selector()->m_selectFriend));
    EXPECT_FALSE(Shown(selector()->m_okUI));
  }
  EXPECT_EQ(manager()->Cost(), 250);
}

// The select UI stays open throughout. 260 + 25 = 285 is still below the bear's 300, and the
// second death makes it 310. No frame runs after the hits, so the colour has to change within
// DecrementHP() itself.
TEST_F(FriendPlacementTest, AnEnemysDeathRecoloursTheButtonsThroughTheSelectorTheScreenKeeps) {
  ASSERT_NO_FATAL_FAILURE(StartScreen());
  SetCost(260);
  TapGround({-3, -2});
  ASSERT_TRUE(IsGrey(ButtonTint(eFriendID::Friend006)));
  mbEnemyBehaviour* a = PlaceEnemy("Test/Still250", {5, 3});  // pays 25 each
  mbEnemyBehaviour* b = PlaceEnemy("Test/Still250", {6, 3});
  Frame();
  a->DecrementHP(1000);
  EXPECT_TRUE(IsGrey(ButtonTint(eFriendID::Friend006))) << "285 does not buy a bear";
  EXPECT_EQ(a->m_friendSelector.Get(), selector());
  b->DecrementHP(1000);
  EXPECT_TRUE(IsWhite(ButtonTint(eFriendID::Friend006))) << "310 does, at once";
}

TEST_F(FriendPlacementTest, TheRadiusCircleSpansTheAttackRadiusOnTheFieldAndTheMarkerShowsPowerAndInterval) {
  ASSERT_NO_FATAL_FAILURE(StartScreen());
  const glm::vec2 tap = ScreenOf({-3, 0, -2});
  TapAt(tap);
  ASSERT_NO_FATAL_FAILURE(TapButton("FriendButton_Friend002"));  // radius 2.5, interval 0.5, power 9
  mbFriendSelector* s = selector();
  // The scale equals the attack radius on all three axes, so the circle's size follows from the
  // scale alone.
  EXPECT_EQ(s->m_friendRad->transform().localScale(), glm::vec3(2.5f));
  const Rect circle = s->m_friendRadRect->screenBounds();
  // Projects the ground point one radius to the right, x -3 + 2.5 = -0.5, to learn where the
  // circle's rim must lie in pixels.
  const float edge = ScreenOf({-3 + 2.5f, 0, -2}).x;
  EXPECT_NEAR(circle.x + circle.w / 2, tap.x, 0.5f);
  EXPECT_NEAR(circle.xMax(), edge, 0.5f) << "the circle's edge lies one radius from the tap on the field";
  EXPECT_EQ(s->m_friendAtkVal->text, "9");
  EXPECT_EQ(s->m_friendRateVal->text, "0.5");
  EXPECT_EQ(glm::vec2(s->m_friendPlacePosGO->transform().position()), tap);
}

// Whole numbers get no decimal point, 110 keeps its last zero, and 12.1, which a float cannot hold
// exactly, must not show its rounding error.
TEST(ShortestDecimalTest, NumbersInTheirShortestDecimalForm) {
  const struct {
    float value;
    const char* text;
  } cases[] = {{12, "12"}, {13.5f, "13.5"}, {0.75f, "0.75"}, {12.1f, "12.1"}, {0.8f, "0.8"}, {110, "110"}};
  for (const auto& c : cases) EXPECT_EQ(ShortestDecimal(c.value), c.text);
}

TEST_F(FriendPlacementTest, AKindReachingItsLimitShowsItsSkillButtonAndNoOther) {
  ASSERT_NO_FATAL_FAILURE(StartScreen());
  // Lowering the limit to two lets a pair of placements reach it.
  counter()->MaxCharaNum = 2;
  mbFriendSpecialSkill* skills = selector()->m_friendSpecialSkill.Get();
  ASSERT_NE(skills, nullptr);
  auto shown = [&](eFriendID id) {
    // Reads the button's own flag, so the answer does not depend on whether a parent is hidden.
    return skills->m_specialSkillElements[FriendIndex(id)].m_execBtn->gameObject().activeSelf();
  };
  ASSERT_NO_FATAL_FAILURE(PlaceThroughScreen(eFriendID::Friend005, {-4, -3}));
  EXPECT_FALSE(shown(eFriendID::Friend005));
  ASSERT_NO_FATAL_FAILURE(PlaceThroughScreen(eFriendID::Friend005, {-2, -3}));
  for (eFriendID id : kAllFriendIDs) EXPECT_EQ(shown(id), id == eFriendID::Friend005) << FriendIDName(id);
  // The button is a button of the screen, with its kind on it.
  mbFriendInfo* info = skills->m_specialSkillElements[4].m_execBtn->GetComponent<mbFriendInfo>();
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->ID(), eFriendID::Friend005);
  EXPECT_EQ(engine.world().Find("SpecialSkillButton_Friend005"), &info->gameObject());
}

// The counters and the notices stand over the field: a finger on any part of
// them (the box's rim, its icon, its label) is not a tap on the field below.
TEST_F(FriendPlacementTest, TapsOnTheCountersAndNoticesDoNotReachTheField) {
  ASSERT_NO_FATAL_FAILURE(StartScreen());
  mbFriendSpecialSkill* skills = selector()->m_friendSpecialSkill.Get();
  // Switched on by hand so that its box is on screen and can be tapped like the others.
  skills->m_SS_descriptionRoot->SetActive(true);
  const struct {
    const char* name;
    GameObject* box;
  } boxes[] = {{"life", &screen()->m_lifeText->transform().parent()->gameObject()},
               {"cost", &screen()->m_costText->transform().parent()->gameObject()},
               {"waves", &screen()->m_remindWaveText->transform().parent()->gameObject()},
               {"count UI", &counter()->gameObject()},
               {"skill description", skills->m_SS_descriptionRoot.Get()}};
  for (const auto& b : boxes) {
    const Rect r = dynamic_cast<RectTransform&>(b.box->transform()).screenBounds();
    // Near the left rim, near the top rim, the centre, and close to the bottom right corner, so a
    // box that catches taps just on its icon or label fails.
    const glm::vec2 points[] = {{r.x + 10, r.y + r.h / 2}, {r.x + r.w / 2, r.y + 8}, {r.x + r.w / 2, r.y + r.h / 2},
                                {r.xMax() - 10, r.yMax() - 10}};
    for (glm::vec2 p : points) {
      SCOPED_TRACE(std::string(b.name) + " at " + std::to_string(p.x) + "," + std::to_string(p.y));
      TapAt(p);
      EXPECT_EQ(state(), eTouchStatus::FriendUI_Avaiable);
      // The state alone is not enough: a tap refused by the field also leaves it idle. The whole
      // log is searched, so this has to come before the first real field tap below.
      EXPECT_FALSE(Logged(mbFriendSelector::kLogCanPlace) || Logged(mbFriendSelector::kLogCannotPlace));
    }
  }
  // The field around them still takes taps.
  const Rect life = dynamic_cast<RectTransform&>(screen()->m_lifeText->transform().parent()->transform()).screenBounds();
  TapAt({life.x + life.w / 2, life.yMax() + 20});
  EXPECT_EQ(state(), eTouchStatus::FriendSelectUI_Avaiable);
}

// The radius circle and the place marker belong to the field: they are drawn
// under the counters, which they would hide, and the panels over everything.
TEST_F(FriendPlacementTest, TheRadiusCircleAndMarkerAreDrawnUnderTheCountersAndGoWithTheFriendUI) {
  ASSERT_NO_FATAL_FAILURE(StartScreen());
  TapGround({-3, -2});
  ASSERT_NO_FATAL_FAILURE(TapButton("FriendButton_Friend004"));
  mbFriendSelector* s = selector();
  ASSERT_TRUE(Shown(s->m_friendRad) && Shown(s->m_friendPlacePosGO));
  const DrawList& list = engine.Service<RenderSystem>().Build();
  // Gives the index of the first matching command, or -1 if there is none. A higher index is drawn
  // later and lies on top.
  auto first = [&](auto&& match) {
    const auto commands = list.commands();
    for (size_t i = 0; i < commands.size(); ++i)
      if (match(commands[i])) return static_cast<int>(i);
    return -1;
  };
  auto image = [&](const char* path) { return first([&](const DrawCommand& c) { return c.image == path; }); };
  auto text = [&](const char* t) {
    return first([&](const DrawCommand& c) { return c.kind == DrawKind::Text && c.text == t; });
  };
  const int circle = image("art/ui/range.svg"), info = text("こうげき"), life = text("ライフ"),
            waves = text("残りWave"), ok = text("OK");
  // An element not drawn would be -1 and pass as lying under everything, so presence is settled
  // before order.
  ASSERT_TRUE(circle >= 0 && info >= 0 && life >= 0 && waves >= 0 && ok >= 0);
  EXPECT_LT(circle, life);
  EXPECT_LT(info, life);
  EXPECT_LT(circle, waves);
  EXPECT_GT(ok, waves) << "the OK panel stays over the counters";

  // The friend UI hidden (as the clear panel does), the circle and marker go with it.
  screen()->m_selectFriendUI->SetActive(false);
  EXPECT_FALSE(Shown(s->m_friendRad) || Shown(s->m_friendPlacePosGO));
}

// The count UI is always on screen: a placement shows there at once, in red
// when it brings the kind to its limit, not only when the select UI next opens.
TEST_F(FriendPlacementTest, EachPlacementShowsOnTheCountUIAtOnce) {
  ASSERT_NO_FATAL_FAILURE(StartScreen());
  counter()->MaxCharaNum = 2;
  // One row holds the current count and the maximum as two texts, and both have to turn red at the
  // limit. Two friends at 80 fit into the starting 300, so the cost is left as it is.
  const cFriendCountUI& row = counter()->m_friendCountUI[FriendIndex(eFriendID::Friend002)];
  ASSERT_NO_FATAL_FAILURE(PlaceThroughScreen(eFriendID::Friend002, {-4, -3}));
  EXPECT_EQ(row.m_nowCountText->text, "1");
  EXPECT_TRUE(IsWhite(row.m_nowCountText->color));
  ASSERT_NO_FATAL_FAILURE(PlaceThroughScreen(eFriendID::Friend002, {-2, -3}));
  EXPECT_EQ(row.m_nowCountText->text, "2");
  EXPECT_EQ(row.m_nowCountText->color, (Color{1, 0, 0, 1}));
  EXPECT_EQ(row.m_maxCountText->color, (Color{1, 0, 0, 1}));
}

}  // namespace
}  // namespace mamori

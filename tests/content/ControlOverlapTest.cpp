// Every screen a player meets, at the phone shapes the game is played on:
// each control a finger can reach has a touch area of its own, on the
// screen, and a tap anywhere on a control reaches that control. A control
// drawn under a full-screen panel takes no tap.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "battle/BattleSeams.h"
#include "content/BattleScene.h"
#include "content/MameBonusScreen.h"
#include "content/TutorialContent.h"
#include "friends/mbFriendSpecialSkill.h"
#include "platform/render/Screen.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/ShownGraphics.h"
#include "progress/StoryProgress.h"
#include "progress/save.h"
#include "story/StorySceneNames.h"
#include "tests/friends/FriendScreenWorld.h"

namespace mamori {
namespace {
using namespace mamori::test;

struct Shape {
  const char* name;
  int width, height;
};
constexpr Shape kShapes[] = {{"16x9", 1920, 1080}, {"4x3", 1440, 1080}, {"21x9", 2520, 1080}};

// A control: where a press goes, with every piece of the screen that sends it there.
struct Control {
  Component* handler = nullptr;
  std::vector<ShownGraphic> pieces;
  size_t top = 0;        // place of its top-most piece, top-most first
  bool catcher = false;  // a piece covers its whole canvas: "tap anywhere", or a blocker
};

std::string PathOf(const GameObject& go) {
  std::string path = go.name();
  for (const Transform* t = go.transform().parent(); t; t = t->parent()) path = t->gameObject().name() + "/" + path;
  return path;
}

std::string Describe(const Rect& r) {
  std::ostringstream out;
  out << "(" << r.x << ", " << r.y << ") " << r.w << "x" << r.h;
  return out.str();
}

bool Covers(const Rect& outer, const Rect& inner) {
  constexpr float kSlack = 0.5f;
  return inner.x >= outer.x - kSlack && inner.y >= outer.y - kSlack && inner.xMax() <= outer.xMax() + kSlack &&
         inner.yMax() <= outer.yMax() + kSlack;
}

bool Overlap(const Rect& a, const Rect& b) {
  const Rect both = a.Intersect(b);
  return both.w > 0.5f && both.h > 0.5f;
}

// Points spread over a rectangle, its edges left out by a pixel.
std::vector<glm::vec2> Samples(const Rect& r) {
  std::vector<glm::vec2> out;
  for (float fx : {0.02f, 0.25f, 0.5f, 0.75f, 0.98f})
    for (float fy : {0.02f, 0.25f, 0.5f, 0.75f, 0.98f})
      out.push_back(
          {std::clamp(r.x + r.w * fx, r.x + 1, r.xMax() - 1), std::clamp(r.y + r.h * fy, r.y + 1, r.yMax() - 1)});
  return out;
}

class ControlOverlapTest : public FriendScreenWorld {
 public:
  void UseShape(const Shape& shape) {
    Screen& screen = engine.Service<Screen>();
    screen.width = shape.width;
    screen.height = shape.height;
  }

  // The menus and the story, as they open.
  void Scene(const std::string& name) {
    ASSERT_TRUE(engine.scenes().LoadNow(name)) << name;
    Frames(150);
  }
  // A battle past its start overlay, nothing under way.
  void Battle() {
    ASSERT_NO_FATAL_FAILURE(StartScreen());
    SwitchOffBattleTutorial(engine);
    Seconds(2.5);
  }
  // Every kind at its limit, so that the six skill buttons show down the side.
  void ShowSixSkills() {
    for (eFriendID id : kAllFriendIDs) {
      while (counter()->CanGeneChara(id)) counter()->IncrementCharaCount(id);
      selector()->m_friendSpecialSkill->ShowSpecialSkillBtn(id);
    }
    counter()->ShowUI_CharaCount();
    Frames(10);
    for (eFriendID id : kAllFriendIDs) ASSERT_TRUE(SkillButton(id)->gameObject().activeInHierarchy());
  }
  void SixSkills() {
    ASSERT_NO_FATAL_FAILURE(Battle());
    ASSERT_NO_FATAL_FAILURE(ShowSixSkills());
  }
  Button* SkillButton(eFriendID id) {
    return selector()->m_friendSpecialSkill->m_specialSkillElements[FriendIndex(id)].m_execBtn.Get();
  }
  void FriendSelectAt(glm::vec2 ground) {
    ASSERT_NO_FATAL_FAILURE(SixSkills());
    TapGround(ground);
    ASSERT_EQ(state(), eTouchStatus::FriendSelectUI_Avaiable);
    Seconds(0.6);
  }
  // The skills show once the kinds are at their limit, when nothing more can be bought.
  void FriendOk() {
    ASSERT_NO_FATAL_FAILURE(Battle());
    TapGround({-3, -2});
    ASSERT_NO_FATAL_FAILURE(TapButton("FriendButton_Friend001"));
    ASSERT_EQ(state(), eTouchStatus::FriendOKUI_Avaiable);
    ASSERT_NO_FATAL_FAILURE(ShowSixSkills());
    Seconds(0.6);
  }
  void Enhance() {
    ASSERT_NO_FATAL_FAILURE(Battle());
    ASSERT_NO_FATAL_FAILURE(PlaceThroughScreen(eFriendID::Friend001, {-3, -2}));
    ASSERT_NO_FATAL_FAILURE(ShowSixSkills());
    Seconds(0.6);
    TapGround({-3, -2});
    Seconds(0.6);
    ASSERT_TRUE(Shown(selector()->m_frinedEnhanceUI));
  }
  // The enhancement panel's sell button asks first, over everything.
  void SellDialog() {
    ASSERT_NO_FATAL_FAILURE(Enhance());
    ASSERT_NO_FATAL_FAILURE(TapButton("SellButton"));
    Seconds(0.6);
    ASSERT_TRUE(Shown(enhance()->m_sellDialog));
  }
  void Paused() {
    ASSERT_NO_FATAL_FAILURE(SixSkills());
    ASSERT_NO_FATAL_FAILURE(Tap(screen()->m_pauseRoot.Get()));
    Frames(30);
    ASSERT_TRUE(Shown(screen()->m_pauseFullScreenImg));
  }
  // Every stage played, with every rank among the clears, and the all-clear banner up.
  void EveryStagePlayed() {
    const std::vector<std::string> stages = StageNames(ContentDir() + "/stages");
    for (size_t i = 0; i < stages.size(); ++i) {
      save::Save_UnLockFlag(stages[i], true);
      save::Save_ClearFlag(stages[i], true);
      save::Save_ClearRank(stages[i], static_cast<ClearRank>(i % 5));
    }
    save::Save_AllClear();
    for (const std::string& story : StorySceneNames()) StoryProgress::MarkSeen(story);  // their cards too
    ASSERT_NO_FATAL_FAILURE(Scene("01_SelectLevel"));
  }
  // A menu with its settings panel open, through its gear button.
  void Settings(const std::string& scene) {
    ASSERT_NO_FATAL_FAILURE(Scene(scene));
    ASSERT_NO_FATAL_FAILURE(Tap(engine.world().Find("Settings")));
    Frames(60);
  }
  void StoryHidden() {
    ASSERT_NO_FATAL_FAILURE(Scene("Story_Opening"));
    ASSERT_NO_FATAL_FAILURE(Tap(engine.world().Find("HideWindowButton")));
    Frames(60);
  }
  // The offer after an S clear, as the controller opens it.
  void BeanBonus() {
    ASSERT_NO_FATAL_FAILURE(Cleared());
    GameObject* bonus = engine.Instantiate(kMameBonusTemplate);
    ASSERT_NE(bonus, nullptr);
    bonus->GetComponent<BeanBonusScreen>()->ReceiveGetMame(120);
    Frames(120);
  }
  void Cleared() {
    ASSERT_NO_FATAL_FAILURE(SixSkills());
    manager()->Clear();
    Seconds(1);
    ASSERT_TRUE(Shown(screen()->m_clearUI));
  }

 protected:
  // Every press handler the screen shows, top-most first.
  std::vector<Control> Controls(const std::vector<ShownGraphic>& shown) {
    std::vector<Control> out;
    for (size_t i = 0; i < shown.size(); ++i) {
      const ShownGraphic& g = shown[i];
      if (!g.pressHandler || g.rect.w <= 0 || g.rect.h <= 0) continue;
      auto it = std::find_if(out.begin(), out.end(), [&](const Control& c) { return c.handler == g.pressHandler; });
      if (it == out.end()) {
        out.push_back({g.pressHandler, {}, i, false});
        it = out.end() - 1;
      }
      it->pieces.push_back(g);
      it->catcher = it->catcher || Covers(g.rect, g.viewport);
    }
    return out;
  }

  // What a player finds under a finger, checked over the whole screen.
  void ExpectEveryControlItsOwnPlace() {
    const std::vector<ShownGraphic> shown = ShownGraphics(engine);
    const std::vector<Control> controls = Controls(shown);
    ASSERT_FALSE(controls.empty());
    // The top-most full-screen panel that is drawn or takes taps: what lies under it is out of reach.
    size_t cover = shown.size();
    for (size_t i = 0; i < shown.size() && cover == shown.size(); ++i) {
      const ShownGraphic& g = shown[i];
      const bool seen = g.drawn && g.graphic->drawColor().a >= 0.3f;
      if ((g.graphic->raycastTarget || seen) && Covers(g.rect, g.viewport) && g.rect.w > 0) cover = i;
    }
    EventSystem& events = engine.Service<EventSystem>();
    auto name = [](const Control& c) { return PathOf(c.handler->gameObject()); };
    auto takerAt = [&](glm::vec2 p) {
      Graphic* hit = events.Raycast(p);
      return hit ? PathOf(hit->gameObject()) : std::string("nothing");
    };
    std::vector<const Control*> reachable;
    for (const Control& c : controls) {
      if (c.top > cover) {
        for (const ShownGraphic& piece : c.pieces)
          for (glm::vec2 p : Samples(piece.rect))
            EXPECT_NE(events.PressHandlerAt(p), c.handler)
                << name(c) << " lies under " << PathOf(shown[cover].graphic->gameObject()) << " but takes the tap at "
                << p.x << ", " << p.y;
        continue;
      }
      for (const ShownGraphic& piece : c.pieces) {
        const Rect bounds = piece.graphic->rectTransform()->screenBounds();
        const Rect screenRect{0, 0, static_cast<float>(engine.Service<Screen>().width),
                              static_cast<float>(engine.Service<Screen>().height)};
        // A piece cut by a scroll view's mask is on the screen where it is seen.
        const Rect unmasked = bounds.Intersect(piece.viewport);
        const bool masked = piece.rect.w < unmasked.w - 0.5f || piece.rect.h < unmasked.h - 0.5f;
        const Rect seen = masked ? piece.rect : bounds;
        EXPECT_TRUE(Covers(piece.viewport, seen) && Covers(screenRect, seen))
            << name(c) << " reaches off the screen: " << PathOf(piece.graphic->gameObject()) << " at "
            << Describe(bounds) << ", the screen shows " << Describe(piece.viewport);
        if (!c.catcher) {  // a full-screen catcher is there for what nothing else takes
          for (glm::vec2 p : Samples(piece.rect)) {
            EXPECT_EQ(events.PressHandlerAt(p), c.handler)
                << "a tap at " << p.x << ", " << p.y << " on " << name(c) << " (" << PathOf(piece.graphic->gameObject())
                << ") goes to " << takerAt(p);
          }
        }
      }
      if (!c.catcher) reachable.push_back(&c);
    }
    for (size_t i = 0; i < reachable.size(); ++i)
      for (size_t j = i + 1; j < reachable.size(); ++j)
        for (const ShownGraphic& a : reachable[i]->pieces)
          for (const ShownGraphic& b : reachable[j]->pieces)
            EXPECT_FALSE(Overlap(a.rect, b.rect))
                << name(*reachable[i]) << " (" << PathOf(a.graphic->gameObject()) << " at " << Describe(a.rect)
                << ") and " << name(*reachable[j]) << " (" << PathOf(b.graphic->gameObject()) << " at "
                << Describe(b.rect) << ") share touch area";
  }
};

struct ScreenCase {
  const char* name;
  void (*open)(ControlOverlapTest&);
};

constexpr ScreenCase kScreens[] = {
    {"Title", [](ControlOverlapTest& t) { t.Scene("00_Title"); }},
    {"TitleSettings", [](ControlOverlapTest& t) { t.Settings("00_Title"); }},
    {"StageSelect", [](ControlOverlapTest& t) { t.Scene("01_SelectLevel"); }},
    {"StageSelectEveryStagePlayed", [](ControlOverlapTest& t) { t.EveryStagePlayed(); }},
    {"StageSelectSettings", [](ControlOverlapTest& t) { t.Settings("01_SelectLevel"); }},
    {"BattleWithSixSkills", [](ControlOverlapTest& t) { t.SixSkills(); }},
    {"FriendSelectMiddle", [](ControlOverlapTest& t) { t.FriendSelectAt({-3, -2}); }},
    {"FriendSelectTopLeft", [](ControlOverlapTest& t) { t.FriendSelectAt({-8, 4.5f}); }},
    {"FriendSelectBottomLeft", [](ControlOverlapTest& t) { t.FriendSelectAt({-8, -4.5f}); }},
    {"FriendSelectTopRight", [](ControlOverlapTest& t) { t.FriendSelectAt({7, 3}); }},
    {"FriendSelectBottomRight", [](ControlOverlapTest& t) { t.FriendSelectAt({8, -4.5f}); }},
    {"FriendSelectRightOfMiddle", [](ControlOverlapTest& t) { t.FriendSelectAt({4, 1.5f}); }},
    {"FriendOk", [](ControlOverlapTest& t) { t.FriendOk(); }},
    {"Enhance", [](ControlOverlapTest& t) { t.Enhance(); }},
    {"SellDialog", [](ControlOverlapTest& t) { t.SellDialog(); }},
    {"Paused", [](ControlOverlapTest& t) { t.Paused(); }},
    {"Cleared", [](ControlOverlapTest& t) { t.Cleared(); }},
    {"BeanBonus", [](ControlOverlapTest& t) { t.BeanBonus(); }},
    {"GameOver", [](ControlOverlapTest& t) { t.Scene("09_GameOver"); }},
    {"LevelUpRoom", [](ControlOverlapTest& t) { t.Scene("LevelUpRoom"); }},
    {"Farm", [](ControlOverlapTest& t) { t.Scene("MameFarm"); }},
    {"Story", [](ControlOverlapTest& t) { t.Scene("Story_Opening"); }},
    {"StoryWindowHidden", [](ControlOverlapTest& t) { t.StoryHidden(); }},
};

struct ControlOverlapWalk : ControlOverlapTest, ::testing::WithParamInterface<std::tuple<ScreenCase, Shape>> {};

TEST_P(ControlOverlapWalk, EachControlHasATouchAreaOfItsOwnOnTheScreen) {
  const auto& [screenCase, shape] = GetParam();
  UseShape(shape);
  ASSERT_NO_FATAL_FAILURE(screenCase.open(*this));
  ExpectEveryControlItsOwnPlace();
}

INSTANTIATE_TEST_SUITE_P(Screens, ControlOverlapWalk,
                         ::testing::Combine(::testing::ValuesIn(kScreens), ::testing::ValuesIn(kShapes)),
                         [](const ::testing::TestParamInfo<std::tuple<ScreenCase, Shape>>& info) {
                           return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
                         });

struct SkillButtonTap : ControlOverlapTest, ::testing::WithParamInterface<Shape> {};

// The pause button sits just above the first skill button: a finger near
// the skill button's top edge fires the skill and does not pause.
TEST_P(SkillButtonTap, ATapOnTheFirstSkillButtonsTopQuarterFiresTheSkill) {
  UseShape(GetParam());
  ASSERT_NO_FATAL_FAILURE(SixSkills());
  Button* first = SkillButton(eFriendID::Friend001);
  const Rect r = dynamic_cast<RectTransform&>(first->transform()).screenBounds();
  for (float down : {0.04f, 0.125f, 0.24f}) {
    SCOPED_TRACE(down);
    Component* taker = engine.Service<EventSystem>().PressHandlerAt({r.x + r.w / 2, r.y + r.h * down});
    EXPECT_EQ(taker, static_cast<Component*>(first))
        << (taker ? PathOf(taker->gameObject()) : "nothing") << " takes it";
  }
  TapAt({r.x + r.w / 2, r.y + r.h * 0.125f});
  EXPECT_TRUE(selector()->m_friendSpecialSkill->m_play_specialSkill) << "the cut-in runs";
  EXPECT_FALSE(Shown(screen()->m_pauseFullScreenImg));
  Button* used = SkillButton(eFriendID::Friend001);
  EXPECT_TRUE(!used || !used->gameObject().activeInHierarchy()) << "a skill is used once";
}

INSTANTIATE_TEST_SUITE_P(Shapes, SkillButtonTap, ::testing::ValuesIn(kShapes),
                         [](const ::testing::TestParamInfo<Shape>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace mamori

// Where the panels that open at a tap stand on the battle screen: on screen,
// off the counters and buttons, off the tapped spot, and over the rest.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "friends/mbFriendSpecialSkill.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Screen.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "tests/friends/FriendScreenWorld.h"

namespace mamori {
namespace {
using namespace mamori::test;

std::string Describe(const Rect& r) {
  return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.w) + "x" + std::to_string(r.h);
}

bool Overlap(const Rect& a, const Rect& b) {
  const Rect i = a.Intersect(b);
  // A shared strip of half a pixel or less does not count, so neighbours that touch or differ by
  // rounding pass. Both sides must exceed it: a common area of 200 by 0.4 is no overlap.
  return i.w > 0.5f && i.h > 0.5f;
}

struct FriendPanelLayoutTest : FriendScreenWorld {
  // The reference cast throws std::bad_cast when the object has a plain transform, so a wrong
  // object ends the test instead of yielding meaningless bounds.
  static Rect BoundsOf(GameObject* go) { return dynamic_cast<RectTransform&>(go->transform()).screenBounds(); }
  static Rect BoundsOf(Component* c) { return BoundsOf(&c->gameObject()); }

  struct Part {
    std::string name;
    Rect bounds;
  };
  // Every counter and button of the screen that is shown, where a panel must not lie.
  std::vector<Part> Hud() {
    // The counter fields point at texts, while the thing to keep clear is the box behind them, so
    // those bounds come from the Image on the text's parent. The list is built anew on each call,
    // which keeps it right after a change of screen size.
    std::vector<Part> parts = {{"life", BoundsOf(screen()->m_lifeText->transform().parent()->gameObject().GetComponent<Image>())},
                               {"cost", BoundsOf(screen()->m_costText->transform().parent()->gameObject().GetComponent<Image>())},
                               {"waves", BoundsOf(screen()->m_remindWaveText->transform().parent()->gameObject().GetComponent<Image>())},
                               {"x2", BoundsOf(screen()->m_x2Root.Get())},
                               {"pause", BoundsOf(screen()->m_pauseRoot.Get())},
                               {"count UI", BoundsOf(counter())}};
    // A skill button counts only while it and its parents are active, so ShowAllSkillButtons()
    // makes the check stricter.
    for (const cSpecialSkillElement& e : selector()->m_friendSpecialSkill->m_specialSkillElements)
      if (e.m_execBtn->gameObject().activeInHierarchy()) parts.push_back({e.m_execBtn->gameObject().name(), BoundsOf(e.m_execBtn.Get())});
    return parts;
  }
  void ExpectClearOfHud(const Rect& r, const std::string& what) {
    const Rect screenRect{0, 0, static_cast<float>(engine.Service<Screen>().width),
                          static_cast<float>(engine.Service<Screen>().height)};
    // Edges may touch the screen's border but not pass it: on a 1920 wide screen an xMax of 1920
    // passes and 1921 fails. Unlike Overlap() there is no tolerance here.
    EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.xMax() <= screenRect.w && r.yMax() <= screenRect.h)
        << what << " runs off the screen: " << Describe(r);
    for (const Part& p : Hud()) EXPECT_FALSE(Overlap(r, p.bounds)) << what << " covers the " << p.name << ": " << Describe(r);
  }
  // Turns the buttons on directly, without bringing a kind to its limit first.
  void ShowAllSkillButtons() {
    for (const cSpecialSkillElement& e : selector()->m_friendSpecialSkill->m_specialSkillElements)
      e.m_execBtn->gameObject().SetActive(true);
  }
  // The root m_selectFriend stands at the tap itself, so the bounds to test are those of its child
  // "Panel".
  GameObject* SelectPanel() { return &selector()->m_selectFriend->transform().Find("Panel")->gameObject(); }
  void UseScreen(int w, int h) {
    engine.Service<Screen>().width = w;
    engine.Service<Screen>().height = h;
    Frame();
  }
};

// Taps all over the field, at both sizes of a phone held sideways, with and
// without the skill buttons down the right edge.
struct TapSpot {
  const char* where;
  glm::vec2 at;  // in a 1920x1080 screen
};
const TapSpot kSpots[] = {{"under the life counter", {200, 180}},
                          {"at the top, between the counters and the speed buttons", {1400, 60}},
                          {"under the speed and pause buttons", {1640, 230}},
                          {"left of the skill buttons", {1600, 330}},
                          {"above the count UI", {300, 930}},
                          {"bottom right, beside the last skill button", {1640, 1000}},
                          {"middle", {960, 540}}};

// A fresh screen starts for each size and button setting. Within it the spots are visited in turn,
// so the work on one spot has to end with the friend UI idle again.
TEST_F(FriendPanelLayoutTest, TheSelectPanelLeavesTheHudAndTheTappedSpotInViewAndItsCardsTakeTheirTaps) {
  for (glm::ivec2 size : {glm::ivec2(1920, 1080), glm::ivec2(1280, 720)})
    for (bool skills : {false, true}) {
      ASSERT_NO_FATAL_FAILURE(StartScreen());
      UseScreen(size.x, size.y);
      if (skills) ShowAllSkillButtons();
      // Both sizes are 16:9, so one factor scales x and y alike: at 1280 wide it is 2/3, and
      // {1640, 230} becomes about {1093, 153}.
      const float k = static_cast<float>(size.x) / 1920;
      for (const TapSpot& spot : kSpots) {
        SCOPED_TRACE(std::string(spot.where) + " at " + std::to_string(size.x) + (skills ? ", skill buttons shown" : ""));
        const glm::vec2 tap = spot.at * k;
        TapAt(tap);
        ASSERT_EQ(state(), eTouchStatus::FriendSelectUI_Avaiable);
        Seconds(0.6);
        const Rect panel = BoundsOf(SelectPanel());
        ExpectClearOfHud(panel, "the select panel");
        // The finger needs more room than a point, so a square around the tap must stay clear too:
        // 40 px wide at 1920, about 27 px at 1280.
        EXPECT_FALSE(panel.Contains(tap.x, tap.y) || Overlap(panel, {tap.x - 20 * k, tap.y - 20 * k, 40 * k, 40 * k}))
            << "the panel hides the tapped spot: " << Describe(panel);
        // Each card is under the finger that presses it: nothing of the screen lies over them.
        for (eFriendID id : kAllFriendIDs) {
          // The panel is still open for the first card, and a second field tap would close it.
          // After a cancel it is hidden and has to be opened again at the same spot.
          if (!Shown(selector()->m_selectFriend)) TapAt(tap);
          ASSERT_NO_FATAL_FAILURE(TapButton("FriendButton_" + std::string(FriendIDName(id))));
          EXPECT_EQ(state(), eTouchStatus::FriendOKUI_Avaiable) << FriendIDName(id);
          EXPECT_EQ(engine.time().timeScale(), 1) << "a card press paused the game";
          // Cancelling places nothing, so the spot stays free and the cost unspent for the next
          // card.
          ASSERT_NO_FATAL_FAILURE(TapButton("CancelButton"));
        }
      }
    }
}

// Depth is read from the draw list: a command with a higher index is drawn later and so lies on
// top. The order is taken three times, running, paused and resumed, because the speed and pause
// buttons change sides of the panel with the pause.
TEST_F(FriendPanelLayoutTest, TheSelectPanelIsDrawnOverTheHudAndUnderThePauseOverlayWhichTheButtonsStandOver) {
  ASSERT_NO_FATAL_FAILURE(StartScreen());
  ShowAllSkillButtons();
  TapAt({1640, 230});
  Seconds(0.6);
  // Later matches overwrite earlier ones, so an index is that of the last command that fits. For
  // an image drawn several times, such as the skill ring, being above that index means being above
  // them all.
  auto order = [&] {
    const DrawList& list = engine.Service<RenderSystem>().Build();
    struct {
      int caption = -1, x2 = -1, pause = -1, skill = -1, counter = -1, overlay = -1;
    } at;
    const auto commands = list.commands();
    for (int i = 0; i < static_cast<int>(commands.size()); ++i) {
      const DrawCommand& c = commands[static_cast<size_t>(i)];
      if (c.kind == DrawKind::Text && c.text == "どのなかまを呼ぶ？") at.caption = i;
      if (c.kind == DrawKind::Text && c.text == "ポーズ中") at.overlay = i;
      if (c.kind == DrawKind::Text && c.text == "ライフ") at.counter = i;
      if (c.image == "art/ui/x2.svg") at.x2 = i;
      if (c.image == "art/ui/pause.svg") at.pause = i;
      if (c.image == "art/ui/skill_ring.svg") at.skill = i;
    }
    return at;
  };
  auto running = order();
  // Something not drawn keeps -1, which any real index exceeds, so these four must be found before
  // comparing them proves anything.
  ASSERT_TRUE(running.caption >= 0 && running.x2 >= 0 && running.pause >= 0 && running.skill >= 0);
  EXPECT_GT(running.caption, running.x2);
  EXPECT_GT(running.caption, running.pause);
  EXPECT_GT(running.caption, running.skill);
  EXPECT_GT(running.caption, running.counter);

  // Paused, game time stands: the finger presses at once.
  ASSERT_NO_FATAL_FAILURE(Tap(screen()->m_pauseRoot.Get()));
  ASSERT_TRUE(Shown(screen()->m_pauseFullScreenImg));
  auto paused = order();
  ASSERT_GE(paused.overlay, 0);
  EXPECT_GT(paused.overlay, paused.caption) << "the pause overlay hides the open panel";
  EXPECT_GT(paused.pause, paused.overlay) << "the way back stays over the overlay";
  EXPECT_GT(paused.x2, paused.overlay);

  // The same button ends the pause, which is why it has to stay above the overlay.
  ASSERT_NO_FATAL_FAILURE(Tap(screen()->m_pauseRoot.Get()));
  ASSERT_FALSE(Shown(screen()->m_pauseFullScreenImg));
  auto resumed = order();
  EXPECT_GT(resumed.caption, resumed.pause);
  EXPECT_GT(resumed.caption, resumed.x2);
}

// The marker has a pin and an "Info" block of rows. Near an edge or a counter the rows must give
// way, yet still leave the pin visible and stay out from under the OK panel.
TEST_F(FriendPanelLayoutTest, ThePlaceMarkersRowsStayReadableBesideTheCountersAndTheScreensEdges) {
  const struct {
    const char* where;
    glm::vec2 at;
    bool asAuthored;  // under the pin, as it stands where there is room
  } cases[] = {{"above the count UI", {300, 930}, false},
               {"at the bottom edge", {960, 1025}, false},
               {"bottom right", {1700, 1000}, false},
               {"middle", {960, 540}, true}};
  ASSERT_NO_FATAL_FAILURE(StartScreen());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.where);
    TapAt(c.at);
    ASSERT_NO_FATAL_FAILURE(TapButton("FriendButton_Friend001"));
    ASSERT_EQ(state(), eTouchStatus::FriendOKUI_Avaiable);
    Seconds(0.2);
    GameObject* marker = selector()->m_friendPlacePosGO.Get();
    const Rect rows = BoundsOf(&marker->transform().Find("Info")->gameObject());
    const Rect pin = BoundsOf(&marker->transform().Find("Pin")->gameObject());
    ExpectClearOfHud(rows, "the marker's rows");
    // The captions are measured on their own, since the bounds of the block do not tell whether a
    // label inside it sticks out.
    for (const char* label : {"FriendAtkValCaption", "FriendRateValCaption"})
      ExpectClearOfHud(BoundsOf(marker->transform().FindDeep(label)->gameObject().GetComponent<Text>()), label);
    EXPECT_FALSE(Overlap(rows, pin)) << "the rows hide the pin";
    EXPECT_FALSE(Overlap(rows, BoundsOf(&selector()->m_okUI->transform().Find("Panel")->gameObject())))
        << "the OK panel hides the rows";
    // With room to spare the rows are centred on the tap, here at x 960 within half a pixel.
    // Screen y grows downwards, so a top edge beyond 540 means below the tap.
    if (c.asAuthored) {
      EXPECT_NEAR(rows.x + rows.w / 2, c.at.x, 0.5f);
      EXPECT_GT(rows.y, c.at.y);
    }
    // Back to idle for the next case: with the OK UI still open, its field tap would change
    // nothing and no card would appear.
    ASSERT_NO_FATAL_FAILURE(TapButton("CancelButton"));
  }
}

}  // namespace
}  // namespace mamori

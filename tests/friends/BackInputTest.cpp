/*
 * Drives the battle screen into a given state, sends one back press and checks what is still open,
 * whether the game is paused and at which time scale it runs. The first test starts a new screen
 * for each starting state, while the second sends several presses to one screen, so there each
 * press acts on what the one before left. Panels are opened by taps, as in play, so the touch
 * state is the one the screen itself has set.
 */
#include <gtest/gtest.h>

#include "platform/input/Pointer.h"
#include "tests/friends/FriendScreenWorld.h"

namespace mamori {
namespace {
using namespace mamori::test;

// The back input (Escape) on the battle screen, pressed as the window's backend does.
struct BackInputTest : FriendScreenWorld {
  // The press goes in after BeginFrame so that the following tick sees it as that frame's input.
  // The closing BeginFrame starts a new input frame, so one call stands for one press and not for
  // a key held down.
  void Back() {
    Pointer& pointer = engine.Service<Pointer>();
    pointer.BeginFrame();
    pointer.PressBack();
    Frame();
    pointer.BeginFrame();
  }
  bool Paused() { return manager()->m_pauseFullScreenImg->activeSelf(); }
  float Scale() { return engine.time().timeScale(); }
};

// What is open, and what one back press leaves.
TEST_F(BackInputTest, BackClosesTheTopMostOpenThingElsePausesAndOnThePauseScreenResumes) {
  enum class Open { Nothing, SelectPanel, OkDialog, EnhancePanel, Paused, PausedOverSelectPanel };
  struct Case {
    const char* name;
    Open open;
    bool pausedAfter;
    eTouchStatus stateAfter;
  };
  // Only the first row ends paused. The last one closes just the pause screen: the select panel
  // under it stays open and keeps its touch state.
  const Case cases[] = {
      {"running", Open::Nothing, true, eTouchStatus::FriendUI_Avaiable},
      {"friend select panel", Open::SelectPanel, false, eTouchStatus::FriendUI_Avaiable},
      {"OK dialog", Open::OkDialog, false, eTouchStatus::FriendUI_Avaiable},
      {"enhancement panel", Open::EnhancePanel, false, eTouchStatus::FriendUI_Avaiable},
      {"pause screen", Open::Paused, false, eTouchStatus::FriendUI_Avaiable},
      {"pause screen over the select panel", Open::PausedOverSelectPanel, false,
       eTouchStatus::FriendSelectUI_Avaiable},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine.time().SetTimeScale(1);  // the case before may have left the game paused
    ASSERT_NO_FATAL_FAILURE(StartScreen());
    Seconds(2.5);  // the start overlay is gone
    const glm::vec2 friendAt{-2, -2};
    if (c.open == Open::EnhancePanel) {
      ASSERT_NO_FATAL_FAILURE(PlaceThroughScreen(eFriendID::Friend001, friendAt));
      Seconds(0.6);
      TapGround(friendAt);
      ASSERT_TRUE(Shown(selector()->m_frinedEnhanceUI));
    }
    // The OK dialog is reached through the select panel, and the last case pauses on top of it, so
    // both pass here first. The order of these blocks is therefore the order in which the screens
    // open.
    if (c.open == Open::SelectPanel || c.open == Open::OkDialog || c.open == Open::PausedOverSelectPanel) {
      TapGround({-3, -2});
      ASSERT_TRUE(Shown(selector()->m_selectFriend));
    }
    if (c.open == Open::OkDialog) {
      ASSERT_NO_FATAL_FAILURE(TapButton("FriendButton_Friend001"));
      ASSERT_TRUE(Shown(selector()->m_okUI));
    }
    if (c.open == Open::Paused || c.open == Open::PausedOverSelectPanel) {
      ASSERT_NO_FATAL_FAILURE(Tap(screen()->m_pauseRoot.Get()));
      ASSERT_TRUE(Paused());
    }
    // Read after the setup, so that anything spent while reaching the state is not taken for a
    // cost of the back press.
    const int costBefore = manager()->Cost();
    Back();
    EXPECT_EQ(Paused(), c.pausedAfter);
    EXPECT_EQ(Scale(), c.pausedAfter ? 0 : 1);
    EXPECT_EQ(state(), c.stateAfter);
    EXPECT_FALSE(Shown(selector()->m_okUI));
    EXPECT_FALSE(Shown(selector()->m_frinedEnhanceUI));
    EXPECT_EQ(Shown(selector()->m_selectFriend), c.stateAfter == eTouchStatus::FriendSelectUI_Avaiable);
    EXPECT_EQ(manager()->Cost(), costBefore) << "backing out pays nothing";
  }
}

TEST_F(BackInputTest, BackPressesPauseAndResumeInTurnAndOnePressDoesOneThing) {
  ASSERT_NO_FATAL_FAILURE(StartScreen());
  Seconds(2.5);
  // With the speed at 2, a resume that simply set the scale to 1 would fail below. The four
  // presses end on a resume, which leaves the game running for the panel check.
  ASSERT_NO_FATAL_FAILURE(Tap(screen()->m_x2Root.Get()));
  for (bool paused : {true, false, true, false}) {
    Back();
    EXPECT_EQ(Paused(), paused);
    EXPECT_EQ(Scale(), paused ? 0 : 2) << "resumed at the chosen speed";
  }
  // One press with a panel open closes the panel only.
  TapGround({-3, -2});
  Back();
  EXPECT_FALSE(Shown(selector()->m_selectFriend));
  EXPECT_FALSE(Paused());
}

}  // namespace
}  // namespace mamori

/*
 * Steps small battles by hand and checks the battle screen: what its first frame resets, how the
 * red damage flash fades, and what the clear panel says about the stage. PlayQuiet loads a stage;
 * the first frame after it builds the screen and the second is the screen's own first, so the
 * flash and panel tests run two before they touch it. Times are read from the game clock, which
 * follows the time scale.
 */
#include <gtest/gtest.h>

#include "tests/battle/BattleWorld.h"

namespace mamori {
namespace {
using namespace mamori::test;

struct BattleMainCanvasRootTest : BattleWorld {
  void PlayQuiet(const std::string& name) {
    StageData s = SmallStage(name);
    // The only wave is due after 1000 game seconds, far beyond any test here, so no enemy comes in
    // to disturb the screen.
    s.waves.m_waves = {MakeWave(1000, EntryPoint::Zero, {"Test/Still"})};
    ASSERT_NO_FATAL_FAILURE(Play(s));
  }
};

TEST_F(BattleMainCanvasRootTest, TheScreensFirstFrameHidesTheRedImageAndZeroesTheBeans) {
  PlayQuiet("Stage_S1");
  Frame();  // the controller builds the screen
  mbBattleMainCanvasRoot* root = screen();
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->gameObject().name(), "Canvas_InGameMain(Clone)");
  EXPECT_EQ(engine.world().Find("Canvas_InGameMain(Clone)"), &root->gameObject());
  Image* red = root->m_damageRedScreen.Get();
  ASSERT_NE(red, nullptr);
  // Both values are set wrong between the screen's building and its first frame, so the checks
  // below cannot pass on defaults.
  red->SetEnabled(true);
  root->tempGetMameNum = 5;
  Frame();  // its own first frame
  EXPECT_FALSE(red->enabled());
  EXPECT_EQ(root->tempGetMameNum, 0);
}

TEST_F(BattleMainCanvasRootTest, ARedFlashStartsAtHalfAlphaAndIsOffWithinASecond) {
  PlayQuiet("Stage_S2");
  Frames(2);
  Image* red = screen()->m_damageRedScreen.Get();
  // Now() is game time, so the same bounds hold at double speed, in half as many frames.
  for (float scale : {1.0f, 2.0f}) {
    SCOPED_TRACE(scale);
    engine.time().SetTimeScale(scale);
    screen()->DamageRedScreen();
    EXPECT_TRUE(red->enabled());
    EXPECT_EQ(red->color, (Color{1, 0, 0, 0.5f})) << "drawn this frame at 0.5";
    const double start = Now();
    double off = -1;
    float alpha = 0.5f;
    while (Now() - start < 1.2) {
      Frame();
      EXPECT_LE(red->color.a, alpha);
      alpha = red->color.a;
      EXPECT_EQ(red->color.r, 1);
      EXPECT_EQ(red->color.g, 0);
      EXPECT_EQ(red->color.b, 0);
      // Keeps the first moment the image is seen off; if that never comes, -1 fails the lower
      // bound.
      if (off < 0 && !red->enabled()) off = Now() - start;
    }
    // Out-expo from 0.5 passes 0.01 a little after half its second.
    EXPECT_GT(off, 0.5);
    // The alpha is 0.5 * 2^(-10t), which reaches 0.01 when 10t = log2(50), at t of about 0.56.
    EXPECT_LE(off, 1.0);
    EXPECT_FALSE(red->enabled());
    EXPECT_NEAR(red->color.a, 0, 1e-6);
  }
}

TEST_F(BattleMainCanvasRootTest, AFlashDuringAnotherReplacesIt) {
  PlayQuiet("Stage_S4");
  Frames(2);
  Image* red = screen()->m_damageRedScreen.Get();
  // Late in the first flash its updates are already at or below 0.01.
  for (double gap : {0.2, 0.6, 0.9}) {
    // A first flash left running would pass 0.01 about 0.36 s into the second for the 0.2 gap, and
    // is already below it for 0.6 and 0.9; either way it would switch the image off inside the
    // window checked below.
    SCOPED_TRACE(gap);
    screen()->DamageRedScreen();
    Seconds(gap);
    screen()->DamageRedScreen();
    const double second = Now();
    float alpha = 0.5f;
    // Ends before the second flash itself fades out at about 0.56 s: at 0.45 s its alpha is still
    // about 0.022.
    while (Now() - second < 0.45) {
      Frame();
      ASSERT_TRUE(red->enabled()) << "at " << Now() - second << " s into the second flash";
      EXPECT_LE(red->color.a, alpha) << "one fade, not two fighting";
      alpha = red->color.a;
    }
    EXPECT_GT(alpha, 0.01f);
    Seconds(0.6);
    EXPECT_FALSE(red->enabled());
  }
}

TEST_F(BattleMainCanvasRootTest, APausedFlashHolds) {
  PlayQuiet("Stage_S3");
  Frames(2);
  Image* red = screen()->m_damageRedScreen.Get();
  screen()->DamageRedScreen();
  Frames(3);
  const float alpha = red->color.a;
  // With game time standing still, Seconds would never return, so frames are counted: 120 steps of
  // 1/64 s are 1.875 s, longer than a whole fade.
  engine.time().SetTimeScale(0);
  Frames(120);
  EXPECT_TRUE(red->enabled());
  EXPECT_EQ(red->color.a, alpha);
}

TEST_F(BattleMainCanvasRootTest, TheClearPanelShowsTheStagesSceneName) {
  for (const char* name : {"Stage_30", "Stage_07"}) {
    SCOPED_TRACE(name);
    PlayQuiet(name);
    Frames(2);
    EXPECT_EQ(screen()->m_clearSceneText->text, name);
    EXPECT_FALSE(screen()->m_clearUI->activeSelf()) << "seen when the panel opens";
  }
}

// On the opened panel the stage's name and, beside it on the same row, the
// title the stage select gives it; a stage the list does not have shows its name alone.
TEST_F(BattleMainCanvasRootTest, TheClearPanelShowsTheStagesTitleBesideItsName) {
  const struct {
    const char* name;
    const char* title;
  } cases[] = {{"Stage_01", "町はずれの小道"}, {"Stage_EX1", "ひみつの花畑"}, {"Stage_Unlisted", ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PlayQuiet(c.name);
    Frames(2);
    manager()->Clear();
    Frames(2);
    ASSERT_TRUE(screen()->m_clearUI->activeInHierarchy());
    GameObject* title = engine.world().Find("StageTitle");
    // The title object is there for an unlisted stage too, with empty text, so the layout checks
    // below cover that case as well.
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->GetComponent<Text>()->text, c.title);
    EXPECT_EQ(screen()->m_clearSceneText->text, c.name);
    // The cast is to a reference, so an object without a RectTransform throws and fails the test.
    auto bounds = [](GameObject* go) { return dynamic_cast<RectTransform&>(go->transform()).screenBounds(); };
    const Rect name = bounds(&screen()->m_clearSceneText->gameObject());
    const Rect beside = bounds(title);
    const Rect share = bounds(engine.world().Find("Share"));
    const Rect panel = bounds(&screen()->m_clearSceneText->transform().parent()->gameObject());
    // Compares the middles, since the two boxes need not be equally high.
    EXPECT_NEAR(name.y + name.h / 2, beside.y + beside.h / 2, 1) << "one row";
    EXPECT_LE(name.xMax(), beside.x) << "the name, then the title";
    EXPECT_LE(beside.xMax(), share.x) << "clear of the share button";
    EXPECT_GE(name.x, panel.x);
  }
}

}  // namespace
}  // namespace mamori

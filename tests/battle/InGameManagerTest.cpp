/*
 * Runs small made-up battles frame by frame and checks what the battle manager does with them:
 * ranks and saved progress on a clear, game over, pause and double speed, reloads, beans and cost.
 * A test builds a StageData, loads it with Play, advances frames until the state it needs is
 * reached, then compares the manager, the screen and the save file. The clear tests pair RankStage
 * with ClearAfter, and both must be given the same number of break-throughs. Objects taken from
 * the loaded scene go away with it, so tests that reload hold a Ref or call manager() again.
 */
#include <gtest/gtest.h>

#include "platform/input/Pointer.h"
#include "platform/render/Screen.h"
#include "progress/save.h"
#include "tests/battle/BattleWorld.h"

namespace mamori {
namespace {
using namespace mamori::test;

// Fixture for battles whose outcome is set by a count of break-throughs. Its helpers use fatal
// assertions, which leave only the helper itself, so callers wrap them in ASSERT_NO_FATAL_FAILURE
// to stop the test as well.
struct InGameManagerTest : BattleWorld {
  // A stage whose first wave sends `breakThroughs` enemies onto the goal and
  // whose last wave is one enemy that stands still until the test kills it.
  StageData RankStage(const std::string& name, int breakThroughs) {
    // The life SmallStage gives must be above breakThroughs, or the battle is lost before the last
    // enemy can be killed.
    StageData s = SmallStage(name);
    // With no break-throughs the first wave is left out altogether, and the stage has just the
    // wave of the standing enemy.
    if (breakThroughs > 0)
      s.waves.m_waves.push_back(MakeWave(1, EntryPoint::One, Copies(breakThroughs, "Test/Still"), 0.25f));
    s.waves.m_waves.push_back(MakeWave(1, EntryPoint::Zero, {"Test/Still"}, 0.25f));
    return s;
  }

  // Plays the loaded stage until only the last enemy is left, then kills it.
  void ClearAfter(int breakThroughs) {
    // All three conditions are needed: a single live enemy could also be one still about to break
    // through, or one of a wave that is not the last.
    ASSERT_TRUE(RunUntil([&] {
      return generator()->IsLastEnemyGenerate() && manager()->m_breakThroughEnemyCount == breakThroughs &&
             LiveEnemies().size() == 1;
    }));
    Frame();  // the last enemy's first frame
    ASSERT_FALSE(manager()->m_isClear);
    // The kill is made from the test, between frames, so the assertion after it sees a clear made
    // by the death itself and not by a frame's check.
    LiveEnemies().front()->DecrementHP(1000);
    ASSERT_TRUE(manager()->m_isClear) << "the last enemy's death clears at once";
  }

  // The stage's rank as the save file has it; nullopt when none is stored.
  std::optional<int> SavedRank(const std::string& stage) { return Entry<int32_t>(SavedFile(), stage + "_rank"); }
};

TEST_F(InGameManagerTest, TheBreakThroughsOfTheBattleGiveTheRankOfItsClear) {
  // The counts pin the ranks from both sides where it matters most: 6 break-throughs still give C,
  // and one more gives D.
  const std::pair<int, ClearRank> cases[] = {
      {0, ClearRank::S}, {2, ClearRank::A}, {6, ClearRank::C}, {7, ClearRank::D}};
  for (auto [count, rank] : cases) {
    SCOPED_TRACE(count);
    // Each count has a stage of its own, such as Stage_R6. Under one shared name the S of the
    // first clear would stay stored as the best rank and hide the later ones.
    const std::string name = "Stage_R" + std::to_string(count);
    ASSERT_NO_FATAL_FAILURE(Play(RankStage(name, count)));
    ASSERT_NO_FATAL_FAILURE(ClearAfter(count));
    mbInGameManager* m = manager();
    EXPECT_EQ(m->m_clearRank, rank);
    EXPECT_EQ(m->m_breakThroghedEnemyNumText->text, std::to_string(count));
    // The rank's number is also its index in m_ranks, so this checks that one of the five marks is
    // shown and the other four are off.
    for (int i = 0; i < 5; ++i)
      EXPECT_EQ(m->m_ranks[static_cast<size_t>(i)]->activeSelf(), i == static_cast<int>(rank)) << i;
    EXPECT_TRUE(m->m_clearUI->activeSelf());
    EXPECT_FALSE(m->m_selectFriendUI->activeSelf());
    EXPECT_EQ(SavedRank(name), static_cast<int>(rank)) << "a first clear stores its rank, D included";
  }
}

TEST_F(InGameManagerTest, RepeatedClearsKeepTheBestRank) {
  AddStage(RankStage("Stage_B", 0));
  // Second values are the best rank so far, not the rank of that clear: 3 break-throughs store B,
  // 1 improves it to A, and 5, which cannot earn more than 3 did, leaves A in place.
  const std::pair<int, ClearRank> clears[] = {{3, ClearRank::B}, {1, ClearRank::A}, {5, ClearRank::A}};
  for (auto [count, stored] : clears) {
    SCOPED_TRACE(count);
    // Overwrites the stage's data under the same name, so the next load plays another count while
    // the save entries, keyed by the name, carry over.
    Stage("Stage_B") = RankStage("Stage_B", count);
    ASSERT_TRUE(engine.scenes().LoadNow("Stage_B"));
    ASSERT_NO_FATAL_FAILURE(ClearAfter(count));
    EXPECT_EQ(SavedRank("Stage_B"), static_cast<int>(stored));
    // The rank is checked twice, in the file and through the progress functions, so that the two
    // cannot drift apart.
    EXPECT_EQ(save::Load_ClearRank("Stage_B"), stored);
  }
}

TEST_F(InGameManagerTest, ASecretStageOpensOnlyWithExactlyItsRank) {
  struct Case {
    SecretStage::NeedClearRank need;
    int breakThroughs;
    bool opens;
  };
  // A better rank does not do instead of the one asked for: with A needed, 0 break-throughs earn S
  // and open nothing, 1 earns A and opens the stage, 3 earn B and open nothing.
  const Case cases[] = {{SecretStage::NeedClearRank::A, 0, false},
                        {SecretStage::NeedClearRank::A, 1, true},
                        {SecretStage::NeedClearRank::A, 3, false},
                        {SecretStage::NeedClearRank::S, 0, true},
                        {SecretStage::NeedClearRank::D, 8, true}};
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(n);
    const std::string name = "Stage_K" + std::to_string(n);
    // The increment comes after both names are built, so a stage and its secret stage share a
    // number, as Stage_K1 and Stage_Secret1 do.
    const std::string secret = "Stage_Secret" + std::to_string(n++);
    StageData s = RankStage(name, c.breakThroughs);
    s.m_secretStage = {secret, c.need};
    ASSERT_NO_FATAL_FAILURE(Play(s));
    ASSERT_NO_FATAL_FAILURE(ClearAfter(c.breakThroughs));
    // An entry that is missing and one stored as false both count as closed.
    EXPECT_EQ(Entry<bool>(SavedFile(), secret).value_or(false), c.opens);
  }
  // No name, no secret stage, whatever the rank.
  StageData s = RankStage("Stage_NoSecret", 0);
  // No break-throughs earn exactly the S asked for here, so a rank that does not match cannot be
  // what keeps the entry out.
  s.m_secretStage = {"", SecretStage::NeedClearRank::S};
  ASSERT_NO_FATAL_FAILURE(Play(s));
  ASSERT_NO_FATAL_FAILURE(ClearAfter(0));
  EXPECT_FALSE(SavedFile().count(""));
}

TEST_F(InGameManagerTest, TheAllClearMarkComesOnlyWithTheLastStage) {
  // Stage_3 is the beginning of Stage_30 and would show up a comparison by prefix. Stage_30 has to
  // come last: the mark it sets stays in the save and would fail the check for a name after it.
  for (const char* name : {"Stage_29", "Stage_3", "Stage_30"}) {
    SCOPED_TRACE(name);
    ASSERT_NO_FATAL_FAILURE(Play(RankStage(name, 0)));
    ASSERT_NO_FATAL_FAILURE(ClearAfter(0));
    EXPECT_EQ(Entry<bool>(SavedFile(), "IsAllClear").value_or(false), std::string(name) == "Stage_30");
  }
}

TEST_F(InGameManagerTest, AStageThatUnlocksNothingWritesNoNamelessEntry) {
  StageData s = RankStage("Stage_30", 0);
  s.m_unlockStageName = "";
  ASSERT_NO_FATAL_FAILURE(Play(s));
  ASSERT_NO_FATAL_FAILURE(ClearAfter(0));
  const PrefsTable file = SavedFile();
  // Shows that the clear did reach the file, without which the missing entry below would prove
  // nothing.
  EXPECT_EQ(Entry<bool>(file, "Stage_30_clear"), true);
  EXPECT_FALSE(file.count(""));
}

TEST_F(InGameManagerTest, ClearRunsOnceAndBanksTheBeansOnce) {
  ASSERT_NO_FATAL_FAILURE(Play(RankStage("Stage_C", 0)));
  Frames(2);
  // Sets the battle's count directly, so the test needs no beans to be dropped and picked up.
  screen()->tempGetMameNum = 7;
  ASSERT_TRUE(RunUntil([&] { return generator()->IsLastEnemyGenerate() && LiveEnemies().size() == 1; }));
  Frame();
  // A kill that drops nothing leaves the count at 7; a drop adds one.
  LiveEnemies().front()->DecrementHP(1000);
  // Read after the kill because its drop may have raised the count, to 8 from 7. The value is
  // fixed here, before the test changes the counter again.
  const int banked = screen()->tempGetMameNum;
  ASSERT_TRUE(manager()->m_isClear);
  EXPECT_EQ(save::Load_MameNum(), banked);
  EXPECT_EQ(screen()->m_getMameNumText->text, std::to_string(banked));

  // The debug force-clear and the per-frame check come again: nothing more.
  screen()->tempGetMameNum += 100;
  // Makes a second run visible: it would bank 100 beans more, and 9 break-throughs would turn the
  // rank from S to D.
  manager()->m_breakThroughEnemyCount = 9;
  manager()->Clear();
  Frames(30);
  EXPECT_EQ(save::Load_MameNum(), banked);
  EXPECT_EQ(Entry<int32_t>(SavedFile(), "MameNum"), banked);
  EXPECT_EQ(manager()->m_clearRank, ClearRank::S);
  EXPECT_EQ(SavedRank("Stage_C"), static_cast<int>(ClearRank::S));
  EXPECT_EQ(screen()->m_getMameNumText->text, std::to_string(banked));
}

TEST_F(InGameManagerTest, TheResultsAreInTheSaveFileRightAfterTheClear) {
  ASSERT_NO_FATAL_FAILURE(Play(RankStage("Stage_F", 1)));
  Frames(2);
  screen()->tempGetMameNum = 12;
  ASSERT_NO_FATAL_FAILURE(ClearAfter(1));
  // Taken after ClearAfter, since the last kill may have added a bean to the 12.
  const int beans = screen()->tempGetMameNum;
  // No frame ran since, so no scene load flushed them.
  EXPECT_FALSE(engine.scenes().Loading());
  const PrefsTable file = SavedFile();
  EXPECT_EQ(Entry<bool>(file, "Stage_F"), true);
  EXPECT_EQ(Entry<bool>(file, "Stage_F_clear"), true);
  EXPECT_EQ(Entry<int32_t>(file, "Stage_F_rank"), static_cast<int>(ClearRank::A));
  EXPECT_EQ(Entry<bool>(file, "Stage_F_next"), true);
  EXPECT_EQ(Entry<int32_t>(file, "MameNum"), beans);

  // A tap on the clear panel goes on to the stage's next scene.
  ASSERT_NO_FATAL_FAILURE(Click(manager()->m_bmcr->m_ClearBG.Get()));
  EXPECT_TRUE(RunUntil([&] { return engine.scenes().ActiveSceneName() == "01_SelectLevel"; }, 1));
}

TEST_F(InGameManagerTest, WithOneLifeTheFirstBreakThroughIsGameOver) {
  StageData s = SmallStage("Stage_G");
  s.m_life = 1;
  // The second wave is far off, so the battle still has an enemy to come when the first one ends
  // it.
  s.waves.m_waves = {MakeWave(1, EntryPoint::One, {"Test/Still"}), MakeWave(100, EntryPoint::Zero, {"Test/Still"})};
  ASSERT_NO_FATAL_FAILURE(Play(s));
  Frame();
  // Double speed is switched on so that the time scale of 1 expected below can only come from the
  // game over putting it back.
  manager()->ToggleDoubleSpeed();
  ASSERT_TRUE(RunUntil([&] { return manager()->isGameOver(); }));
  mbInGameManager* m = manager();
  EXPECT_EQ(m->m_life, 0);
  EXPECT_EQ(m->m_breakThroughEnemyCount, 1) << "counted also when it ended the battle";
  EXPECT_EQ(m->m_lifeText->text, "0");
  // The lost stage's name is kept in a static, which outlives the scene and lets the game-over
  // scene's retry find the stage again.
  EXPECT_EQ(mbInGameManager::s_lastStageScene, "Stage_G");
  EXPECT_EQ(engine.time().timeScale(), 1.0f);
  EXPECT_TRUE(engine.log().Contains(LogLevel::Info, "防衛ラインを突破されました"));
  EXPECT_TRUE(RunUntil([&] { return engine.scenes().ActiveSceneName() == "09_GameOver"; }, 1));
}

TEST_F(InGameManagerTest, GameOverHappensOnceAndALostBattleIsNeverCleared) {
  // Both enemies of the only wave reach the goal before the game-over scene
  // replaces the battle; the second is the last enemy of the last wave.
  StageData s = SmallStage("Stage_O");
  s.m_life = 1;
  // One fixed step takes the place of the 0.25 used in other waves here, because the second enemy
  // has to arrive before the scene change is through.
  s.waves.m_waves = {MakeWave(1, EntryPoint::One, {"Test/Still", "Test/Still"}, static_cast<float>(kStep))};
  ASSERT_NO_FATAL_FAILURE(Play(s));
  // The manager is tested first because it goes away with the battle scene, and the condition
  // would otherwise read through null.
  ASSERT_TRUE(RunUntil([&] { return manager() && manager()->m_breakThroughEnemyCount == 2; }));
  ASSERT_EQ(engine.scenes().ActiveSceneName(), "Stage_O") << "the second arrived while the load ran";
  // Life is not held at zero: two break-throughs take it from 1 to -1, so game over has to be
  // remembered and not triggered again by a further loss.
  EXPECT_EQ(manager()->m_life, -1);
  EXPECT_TRUE(manager()->isGameOver());
  EXPECT_FALSE(manager()->m_isClear);
  EXPECT_FALSE(manager()->m_clearUI->activeSelf());
  // Each load started would put up a loading canvas of its own, so their number tells how many
  // game-over loads are running.
  EXPECT_EQ(CountNamed("Canvas_Loading_NotFullScreen(Clone)"), 1) << "one game-over load, not two";

  ASSERT_TRUE(RunUntil([&] { return engine.scenes().ActiveSceneName() == "09_GameOver"; }, 1));
  // The Ref follows this very object. A second load of the scene would replace the button, and the
  // Ref would come back null even though a new Retry exists.
  Ref<GameObject> retry = engine.world().Find("Retry");
  Frames(20);
  EXPECT_TRUE(retry.IsSet() && retry.Get()) << "no second load of the game-over scene";
  const PrefsTable file = SavedFile();
  EXPECT_FALSE(file.count("Stage_O_clear"));
  EXPECT_FALSE(file.count("Stage_O_rank"));
}

TEST_F(InGameManagerTest, PauseAndDoubleSpeedButtons) {
  StageData s = SmallStage("Stage_P");
  s.waves.m_waves = {MakeWave(100, EntryPoint::Zero, {"Test/Still"})};
  ASSERT_NO_FATAL_FAILURE(Play(s));
  Frames(2);
  mbInGameManager* m = manager();
  GameObject* x2 = screen()->m_x2Root.Get();
  GameObject* pause = screen()->m_pauseRoot.Get();
  GameObject* overlay = m->m_pauseFullScreenImg.Get();
  Image* inactiveX2 = m->m_inactiveX2Img.Get();
  Image* resume = screen()->m_resumeImg.Get();
  ASSERT_TRUE(x2 && pause && overlay && inactiveX2 && resume);
  EXPECT_EQ(engine.time().timeScale(), 1.0f);
  EXPECT_FALSE(overlay->activeSelf());
  EXPECT_TRUE(inactiveX2->enabled());
  EXPECT_FALSE(resume->enabled());

  // What must hold after a press. The x2 button looks inactive in the rows that resume at 1, also
  // while the battle is paused, because it shows the picked speed and not the present scale of 0.
  struct Step {
    GameObject* press;
    float scale;
    bool paused;  // the overlay and the resume look of the pause button
    bool inactiveX2Shown;
    float resumeAt;
  };
  const Step steps[] = {
      {x2, 2, false, false, 2},
      {pause, 0, true, false, 2},   // paused at double speed ...
      {pause, 2, false, false, 2},  // ... resumes at double speed
      {x2, 1, false, true, 1},
      {pause, 0, true, true, 1},
      {x2, 0, true, false, 2},  // while paused double speed only picks the speed to resume at
      {x2, 0, true, true, 1},
      {x2, 0, true, false, 2},
      {pause, 2, false, false, 2},  // resumed at the speed picked while paused
      {pause, 0, true, false, 2},
      {pause, 2, false, false, 2},
  };
  int i = 0;
  // Each step starts from the state the one before it left, so rows cannot be moved or removed on
  // their own.
  for (const Step& step : steps) {
    SCOPED_TRACE(i++);
    ASSERT_NO_FATAL_FAILURE(Click(step.press));
    Frame();
    EXPECT_EQ(engine.time().timeScale(), step.scale);
    EXPECT_EQ(overlay->activeSelf(), step.paused);
    EXPECT_EQ(resume->enabled(), step.paused);
    EXPECT_EQ(inactiveX2->enabled(), step.inactiveX2Shown);
    // The speed to go back to is kept apart from the engine's time scale, which is 0 during a
    // pause and could not tell 1 from 2.
    EXPECT_EQ(m->m_nowTimeScale, step.resumeAt);
    // The scale reaches the frame itself: at double speed a frame advances the battle by two
    // steps, and when paused by none.
    EXPECT_FLOAT_EQ(engine.time().deltaTime(), static_cast<float>(kStep) * step.scale);
  }
}

// What the paused screen says holds: the enemies on their way do not arrive.
TEST_F(InGameManagerTest, APausedBattleIsNotLostWhateverSpeedIsPicked) {
  StageData s = SmallStage("Stage_Lose");
  s.m_life = 1;
  // The wave is due at 3 and the pause comes at 2.5, so if picking a speed set time going again,
  // the only life would be lost early in the long wait below.
  s.waves.m_waves = {MakeWave(3, EntryPoint::One, {"Test/Still"})};
  ASSERT_NO_FATAL_FAILURE(Play(s));
  Seconds(2.5);
  ASSERT_NO_FATAL_FAILURE(Tap(screen()->m_pauseRoot.Get()));
  ASSERT_NO_FATAL_FAILURE(Tap(screen()->m_x2Root.Get()));
  for (int i = 0; i < 30 * 60 && !manager()->isGameOver(); ++i) Frame();  // half a minute of real time
  EXPECT_EQ(manager()->m_life, 1);
  ASSERT_FALSE(manager()->isGameOver());
  EXPECT_TRUE(LiveEnemies().empty()) << "the wave is not even sent";
  ASSERT_NO_FATAL_FAILURE(Tap(screen()->m_pauseRoot.Get()));
  // The tap on x2 during the pause changed only the speed to resume at, which takes effect here.
  EXPECT_EQ(engine.time().timeScale(), 2.0f);
  ASSERT_TRUE(RunUntil([&] { return manager()->isGameOver(); }, 10)) << "once resumed the battle goes on";
}

// A hidden browser tab or a minimised window: the battle is paused when the
// player comes back, not lost meanwhile; a paused or cleared one stays as it is.
TEST_F(InGameManagerTest, ABattleOutOfSightIsPausedForThePlayersReturn) {
  StageData s = SmallStage("Stage_Hide");
  s.waves.m_waves = {MakeWave(100, EntryPoint::Zero, {"Test/Still"})};
  ASSERT_NO_FATAL_FAILURE(Play(s));
  Frames(2);
  Screen& shown = engine.Service<Screen>();
  // A count and not a flag: the test raises it once for each time the window is hidden, and the
  // battle has to react to the rise.
  ++shown.timesHidden;
  Frame();
  EXPECT_TRUE(manager()->isPaused());
  EXPECT_TRUE(manager()->m_pauseFullScreenImg->activeSelf());
  EXPECT_EQ(engine.time().timeScale(), 0.0f);
  ++shown.timesHidden;  // hidden again while paused: still paused, not resumed
  Frame();
  EXPECT_TRUE(manager()->isPaused());
  ASSERT_NO_FATAL_FAILURE(Tap(screen()->m_pauseRoot.Get()));
  EXPECT_FALSE(manager()->isPaused());
  // The count stays at its raised value in these frames. Pausing on the value instead of on its
  // change would stop the battle again right after the player resumes.
  Frames(3);
  EXPECT_FALSE(manager()->isPaused()) << "one hiding pauses once";
}

TEST_F(InGameManagerTest, TheTopRightButtonsTakeTapsAlsoOverThePauseOverlay) {
  StageData s = SmallStage("Stage_Tap");
  s.waves.m_waves = {MakeWave(100, EntryPoint::Zero, {"Test/Still"})};
  ASSERT_NO_FATAL_FAILURE(Play(s));
  Seconds(2.5);  // the start overlay is gone
  GameObject* x2 = screen()->m_x2Root.Get();
  GameObject* pause = screen()->m_pauseRoot.Get();
  GameObject* overlay = manager()->m_pauseFullScreenImg.Get();
  struct Step {
    GameObject* tapped;
    float scale;
    bool overlayShown;
  };
  // The fifth tap picks normal speed while paused at double speed, so the sixth resumes at 1. The
  // last row leaves the battle paused for the retry that follows.
  const Step steps[] = {{pause, 0, true}, {pause, 1, false}, {x2, 2, false}, {pause, 0, true},
                        {x2, 0, true},    {pause, 1, false}, {x2, 2, false}, {pause, 0, true}};
  int i = 0;
  for (const Step& step : steps) {
    SCOPED_TRACE(i++);
    ASSERT_NO_FATAL_FAILURE(Tap(step.tapped));
    EXPECT_EQ(engine.time().timeScale(), step.scale);
    EXPECT_EQ(overlay->activeSelf(), step.overlayShown);
  }
  // A Ref to the old manager becomes null once the reload destroys it. Waiting for that and for a
  // manager to exist tells the new battle from the old one.
  Ref<mbInGameManager> first = manager();
  ASSERT_NO_FATAL_FAILURE(Tap(&screen()->m_button_retry->gameObject()));
  ASSERT_TRUE(RunUntil([&] { return !first.Get() && manager(); }, 1)) << "the stage was reloaded";
  EXPECT_EQ(engine.time().timeScale(), 1.0f);
}

// The back key (Escape) pauses nothing on the clear panel, and resumes a battle paused there.
TEST_F(InGameManagerTest, BackOnTheClearPanelPausesNothing) {
  // One press of the back key, kept to a single frame by the BeginFrame on either side of it.
  auto back = [&] {
    Pointer& pointer = engine.Service<Pointer>();
    pointer.BeginFrame();
    pointer.PressBack();
    Frame();
    pointer.BeginFrame();
  };
  for (bool pausedFirst : {false, true}) {
    SCOPED_TRACE(pausedFirst ? "paused on the clear panel" : "running");
    // Both rounds run on the same engine, so the scale is put back to normal before each battle.
    engine.time().SetTimeScale(1);
    ASSERT_NO_FATAL_FAILURE(Play(RankStage(pausedFirst ? "Stage_BP" : "Stage_B", 0)));
    ASSERT_NO_FATAL_FAILURE(ClearAfter(0));
    if (pausedFirst) manager()->PauseGame();
    Frame();
    ASSERT_TRUE(manager()->m_clearUI->activeSelf());
    back();
    EXPECT_FALSE(manager()->isPaused());
    EXPECT_EQ(engine.time().timeScale(), 1.0f);
    // The first press may have resumed a paused battle; the second comes when it is running and
    // must not pause it again.
    back();
    EXPECT_FALSE(manager()->isPaused());
  }
}

TEST_F(InGameManagerTest, TheFrameCheckClearsWhenTheLastTwoDieTogetherEvenWhilePaused) {
  StageData s = SmallStage("Stage_W");
  // Two enemies in one wave leave no single last enemy whose death could clear the stage, which
  // leaves the clear to the frame's check.
  s.waves.m_waves = {MakeWave(1, EntryPoint::Zero, {"Test/Still", "Test/Still"}, 0.25f)};
  ASSERT_NO_FATAL_FAILURE(Play(s));
  ASSERT_TRUE(RunUntil([&] { return generator()->IsLastEnemyGenerate() && LiveEnemies().size() == 2; }));
  Frame();
  // With the scale at 0 no battle time passes, so the clear below shows that the check runs by
  // frames and not by battle time.
  manager()->PauseGame();
  Frame();
  // Each still counts the other when it dies, so neither clears; the frame's check does.
  for (mbEnemyBehaviour* e : LiveEnemies()) e->DecrementHP(1000);
  EXPECT_FALSE(manager()->m_isClear);
  Frame();  // they are removed at the end of this one
  EXPECT_FALSE(manager()->m_isClear);
  // The first frame that starts with both enemies gone, and so the first whose check can find the
  // field empty.
  Frame();
  EXPECT_TRUE(manager()->m_isClear);
  EXPECT_EQ(engine.time().timeScale(), 0.0f) << "the clear does not touch the time scale";
}

TEST_F(InGameManagerTest, RetryInThePauseOverlayReloadsTheStageRunning) {
  StageData s = SmallStage("Stage_Y");
  s.waves.m_waves = {MakeWave(5, EntryPoint::Zero, {"Test/Still"}), MakeWave(5, EntryPoint::Zero, {"Test/Still"})};
  ASSERT_NO_FATAL_FAILURE(Play(s));
  Frames(2);
  Ref<mbInGameManager> first = manager();
  manager()->ToggleDoubleSpeed();
  Seconds(6);
  // One of the two waves is used up before the retry, so the count of 2 checked afterwards shows a
  // generator that started over.
  ASSERT_EQ(generator()->GetRemainingWaveNum(), 1);
  ASSERT_NO_FATAL_FAILURE(Click(screen()->m_pauseRoot.Get()));
  Frame();
  ASSERT_NO_FATAL_FAILURE(Click(screen()->m_button_retry.Get()));
  ASSERT_TRUE(RunUntil([&] { return !first.Get() && manager(); }, 1)) << "a new battle of the same stage";
  EXPECT_EQ(engine.scenes().ActiveSceneName(), "Stage_Y");
  Frames(2);
  EXPECT_EQ(engine.time().timeScale(), 1.0f) << "the new battle runs, at normal speed";
  EXPECT_FALSE(manager()->m_pauseFullScreenImg->activeSelf());
  EXPECT_TRUE(manager()->m_inactiveX2Img->enabled());
  EXPECT_EQ(generator()->GetRemainingWaveNum(), 2);
  // A time scale of 1 alone does not prove that the battle runs, so the clock is also seen to
  // move.
  const double t = Now();
  Frames(10);
  EXPECT_GT(Now(), t);
}

TEST_F(InGameManagerTest, TheGameOverScenesRetryReloadsTheLostStage) {
  StageData s = SmallStage("Stage_L");
  s.m_life = 1;
  s.waves.m_waves = {MakeWave(1, EntryPoint::One, {"Test/Still"}), MakeWave(100, EntryPoint::Zero, {"Test/Still"})};
  ASSERT_NO_FATAL_FAILURE(Play(s));
  ASSERT_TRUE(RunUntil([&] { return engine.scenes().ActiveSceneName() == "09_GameOver"; }, 5));
  ASSERT_NO_FATAL_FAILURE(Click(engine.world().Find("Retry")));
  ASSERT_TRUE(RunUntil([&] { return engine.scenes().ActiveSceneName() == "Stage_L"; }, 1));
  Frame();
  ASSERT_NE(manager(), nullptr);
  // The lost battle ended with life 0 and one break-through; the retry must bring back the stage's
  // own values.
  EXPECT_EQ(manager()->m_life, 1);
  EXPECT_EQ(manager()->m_breakThroughEnemyCount, 0);
  EXPECT_FALSE(manager()->isGameOver());
}

TEST_F(InGameManagerTest, BeansOfALostOrLeftBattleAreNotStored) {
  StageData lost = SmallStage("Stage_X");
  lost.m_life = 1;
  lost.waves.m_waves = {MakeWave(1, EntryPoint::One, {"Test/Still"}), MakeWave(100, EntryPoint::Zero, {"Test/Still"})};
  ASSERT_NO_FATAL_FAILURE(Play(lost));
  Frames(2);
  // Beans of a running battle live only in the screen's counter until a clear banks them, so
  // losing the battle drops these 9.
  screen()->tempGetMameNum = 9;
  ASSERT_TRUE(RunUntil([&] { return engine.scenes().ActiveSceneName() == "09_GameOver"; }, 5));
  EXPECT_FALSE(SavedFile().count("MameNum"));

  // The second way out: leaving from the pause overlay. Nothing was stored by the lost battle, so
  // the same absent entry can be checked again.
  StageData left = SmallStage("Stage_Z");
  left.waves.m_waves = {MakeWave(100, EntryPoint::Zero, {"Test/Still"})};
  ASSERT_NO_FATAL_FAILURE(Play(left));
  Frames(2);
  screen()->tempGetMameNum = 4;
  ASSERT_NO_FATAL_FAILURE(Click(screen()->m_pauseRoot.Get()));
  ASSERT_NO_FATAL_FAILURE(Click(screen()->m_button_goStageSelect.Get()));
  ASSERT_TRUE(RunUntil([&] { return engine.scenes().ActiveSceneName() == "01_SelectLevel"; }, 1));
  EXPECT_FALSE(SavedFile().count("MameNum"));
  EXPECT_EQ(save::Load_MameNum(), 0);
}

TEST_F(InGameManagerTest, EarnedCostPulsesTheLabelBackToItsSize) {
  StageData s = SmallStage("Stage_Q");
  s.waves.m_waves = {MakeWave(100, EntryPoint::Zero, {"Test/Still"})};
  ASSERT_NO_FATAL_FAILURE(Play(s));
  Frames(2);
  mbInGameManager* m = manager();
  Transform& label = m->m_costText->transform();
  m->IncrementCost(15);
  EXPECT_EQ(m->m_costText->text, "315");
  Frame();
  // The label is enlarged at once and shrinks back from there, so it is still well above its size
  // one frame later.
  EXPECT_GT(label.localScale().x, 1.5f);
  Seconds(0.1);
  // A second pulse that took the enlarged label for its normal size would leave it too big, which
  // the exact 1.0 below rules out.
  m->IncrementCost(5);  // overlaps the first pulse
  Seconds(0.3);
  EXPECT_FLOAT_EQ(label.localScale().x, 1.0f);
  // The cost was 300 at the start, and 15 and 5 made it 320; taking 400 gives -80, as the manager
  // does not stop at zero.
  m->DecrementCost(400);
  EXPECT_EQ(m->Cost(), -80) << "the callers test the cost first";
  EXPECT_EQ(m->m_costText->text, "-80");
}

}  // namespace
}  // namespace mamori

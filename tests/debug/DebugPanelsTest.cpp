/*
 * Works the debug tools through their on-screen controls and checks three places: the stored save
 * values, the panels' own labels and a running battle. A test first stores what it needs, then
 * opens the debug scene or plays a stage, and then presses controls by name. The debug switch is
 * set ahead of the base fixture's set-up, so a test without the tools is a fixture of its own and
 * not a flag changed halfway.
 */
#include <gtest/gtest.h>

#include <string>

#include "content/DebugScene.h"
#include "content/MenuScenes.h"
#include "debug/DebugSwitch.h"
#include "debug/mbDebugDeleteSaveData.h"
#include "debug/mbDebugForceClear.h"
#include "debug/mbDebugFriendInfo.h"
#include "debug/mbDebugStageClear.h"
#include "friends/eFriendID.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "progress/PreferenceStore.h"
#include "progress/save.h"
#include "tests/battle/BattleWorld.h"

namespace mamori {
namespace {
using namespace mamori::test;

// The game's content with the debug tools on (or off), on a fresh save.
class DebugWorld : public BattleWorld {
 protected:
  // Read once, in SetUp. A derived fixture that wants another value must set it in its
  // constructor, which runs before SetUp.
  bool debugOn = true;
  void SetUp() override {
    engine.Service<DebugSwitch>().enabled = debugOn;
    BattleWorld::SetUp();
  }
  // The frame after the load lets the new panels run before their labels are read. A failed ASSERT
  // leaves only this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE to stop the test as
  // well.
  void OpenDebug() {
    ASSERT_TRUE(engine.scenes().LoadNow(kDebugScene));
    Frame();
  }
  // Null means either that no object has the name or that it lacks the component.
  template <class T>
  T* Panel(const std::string& name) {
    GameObject* go = engine.world().Find(name);
    return go ? go->GetComponent<T>() : nullptr;
  }
  // A control of a panel by its name within the panel.
  void Press(const std::string& panel, const std::string& control) {
    // The search stays inside one panel because control names repeat: each friend panel tested has
    // its own "IncrementLv", and two stage panels have a "Toggle_Clear".
    GameObject* p = engine.world().Find(panel);
    ASSERT_NE(p, nullptr) << panel;
    ASSERT_NO_FATAL_FAILURE(Tap(p->FindChild(control)));
  }
  // Null when the key has no entry, which tells a value never stored from a stored default.
  static const PrefValue* Stored(std::string_view key) { return PreferenceStore::Instance().Find(key); }
  static int StoredInt(std::string_view key) {
    // -1 stands for no entry or an entry of another type. Levels run from 1 to 99, so it cannot be
    // mistaken for one.
    const PrefValue* v = Stored(key);
    return v && std::holds_alternative<int32_t>(*v) ? std::get<int32_t>(*v) : -1;
  }
};

struct DebugPanelsTest : DebugWorld {};

TEST_F(DebugPanelsTest, TheDebugSceneHasAPanelPerFriendAndPerStageAndAWayBack) {
  ASSERT_NO_FATAL_FAILURE(OpenDebug());
  for (eFriendID id : kAllFriendIDs) EXPECT_NE(Panel<mbDebugFriendInfo>(std::string(FriendIDName(id))), nullptr);
  auto* beans = Panel<mbDebugFriendInfo>("Mame");
  ASSERT_NE(beans, nullptr);
  EXPECT_TRUE(beans->m_isMame);
  // The names come from the stage folder, so a stage added there is checked without a change here.
  for (const std::string& stage : StageNames(ContentDir() + "/stages"))
    EXPECT_NE(Panel<mbDebugStageClear>(stage), nullptr) << stage;
  ASSERT_NO_FATAL_FAILURE(Tap(engine.world().Find("01_SelectLevel")));
  Frames(10);
  EXPECT_EQ(engine.scenes().ActiveSceneName(), "01_SelectLevel");
}

TEST_F(DebugPanelsTest, LevelButtonsStopAtOneAndNinetyNineAndStoreAtOnce) {
  ASSERT_NO_FATAL_FAILURE(OpenDebug());
  auto* panel = Panel<mbDebugFriendInfo>("Friend002");
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->m_charaNameText->text, "Friend002");
  EXPECT_EQ(panel->m_currentLvText->text, "1");

  ASSERT_NO_FATAL_FAILURE(Press("Friend002", "IncrementLv"));
  EXPECT_EQ(save::Load_FriendLv("Friend002"), 2);
  EXPECT_EQ(panel->m_currentLvText->text, "2");

  struct Case {
    const char* what;
    const char* button;
    int shownBefore;
    int stored;  // the stored level after the press, which was 50 before it
  };
  // The shown level and the stored 50 are set apart on purpose. "+1 at 98" must store 99 and not
  // 51, which proves that the buttons count from the level in the panel. A stored 50 afterwards
  // means that nothing was written, and the last two cases show that the set buttons write even
  // when the panel already shows their value.
  const Case cases[] = {
      {"+1 at 99 changes nothing", "IncrementLv", 99, 50},
      {"-1 at 1 changes nothing", "DecrementLv", 1, 50},
      {"+1 at 98", "IncrementLv", 98, 99},
      {"-1 at 2", "DecrementLv", 2, 1},
      {"99 at 99 stores again", "SetMaxLv", 99, 99},
      {"1 at 1 stores again", "SetMinLv", 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    panel->m_currentLv = c.shownBefore;
    panel->m_currentLvText->text = std::to_string(c.shownBefore);
    save::Save_FriendLv("Friend002", 50);
    ASSERT_NO_FATAL_FAILURE(Press("Friend002", c.button));
    EXPECT_EQ(StoredInt("Friend002"), c.stored);
    // With 50 still stored the press was refused and the label must stay as it was; otherwise it
    // must show the level just stored. For "-1 at 2" that is "1", for "+1 at 99" it is "99".
    EXPECT_EQ(panel->m_currentLvText->text, std::to_string(c.stored == 50 ? c.shownBefore : c.stored));
  }
  // 1 and not -1: an entry exists although this test never wrote one for that friend.
  EXPECT_EQ(StoredInt("Friend001"), 1) << "the other panels' kinds are left alone";
}

TEST_F(DebugPanelsTest, AFriendPanelWithoutItsLabelsShowsNothingAndLoadsNoLevel) {
  // A bare component with none of its label references set, unlike the panels the scene builds.
  GameObject* go = engine.world().Create("Friend004");
  auto* panel = go->AddComponent<mbDebugFriendInfo>();
  Frame();
  // Null is stricter than a level of 1: the panel must not have stored even the default.
  EXPECT_EQ(Stored("Friend004"), nullptr);
  EXPECT_EQ(panel->m_currentLv, 1);
}

TEST_F(DebugPanelsTest, BeansChangeByAThousandAndNeverGoBelowZero) {
  save::IncrementMame(500);
  ASSERT_NO_FATAL_FAILURE(OpenDebug());
  Text* shown = Panel<mbDebugFriendInfo>("Mame")->m_mameNumText.Get();
  EXPECT_EQ(shown->text, "500");
  // 500 less 1000 would be negative. The step is refused whole, not cut down to zero, so 500
  // stays.
  ASSERT_NO_FATAL_FAILURE(Press("Mame", "DecrementMame"));
  EXPECT_EQ(save::Load_MameNum(), 500);
  EXPECT_EQ(shown->text, "500");
  ASSERT_NO_FATAL_FAILURE(Press("Mame", "IncrementMame"));
  ASSERT_NO_FATAL_FAILURE(Press("Mame", "IncrementMame"));
  // 500 and two steps of 1000 make 2500; the step down that follows is covered and leaves 1500.
  EXPECT_EQ(shown->text, "2500");
  ASSERT_NO_FATAL_FAILURE(Press("Mame", "DecrementMame"));
  EXPECT_EQ(save::Load_MameNum(), 1500);
  EXPECT_EQ(shown->text, "1500");
}

TEST_F(DebugPanelsTest, AStagePanelShowsWhatIsStoredAndItsControlsWriteAtOnce) {
  save::Save_ClearFlag("Stage_02", true);
  save::Save_ClearRank("Stage_02", ClearRank::B);
  ASSERT_NO_FATAL_FAILURE(OpenDebug());
  auto* played = Panel<mbDebugStageClear>("Stage_02");
  ASSERT_NE(played, nullptr);
  EXPECT_EQ(played->m_stageName->text, "Stage_02");
  EXPECT_TRUE(played->m_clearToggle->isOn());
  // Clearing and unlocking are separate flags: Stage_02 was stored as cleared only, so its unlock
  // toggle stays off.
  EXPECT_FALSE(played->m_unLockToggle->isOn());
  // The dropdown's index follows the rank order from the best down: S is 0, B is 2 and D is 4.
  EXPECT_EQ(played->m_rankDropD->value(), 2);
  // A stage never played shows the defaults.
  auto* fresh = Panel<mbDebugStageClear>("Stage_03");
  ASSERT_NE(fresh, nullptr);
  EXPECT_FALSE(fresh->m_clearToggle->isOn());
  EXPECT_FALSE(fresh->m_unLockToggle->isOn());
  EXPECT_EQ(fresh->m_rankDropD->value(), 4);
  EXPECT_EQ(fresh->m_rankDropD->captionText->text, "D");

  ASSERT_NO_FATAL_FAILURE(Press("Stage_03", "Toggle_UnLock"));
  EXPECT_TRUE(save::Load_UnLockFlag("Stage_03"));
  ASSERT_NO_FATAL_FAILURE(Press("Stage_03", "Toggle_Clear"));
  EXPECT_TRUE(save::Load_ClearFlag("Stage_03"));
  // This toggle was on when the panel opened, so the same press that sets the flag on Stage_03
  // takes it away here.
  ASSERT_NO_FATAL_FAILURE(Press("Stage_02", "Toggle_Clear"));
  EXPECT_FALSE(save::Load_ClearFlag("Stage_02"));
  // Setting the value from code must reach the save just as a choice from the list does.
  fresh->m_rankDropD->SetValue(0);
  EXPECT_EQ(save::Load_ClearRank("Stage_03"), ClearRank::S);
}

TEST_F(DebugPanelsTest, TheDeleteDialogAsksFirstAndDeletingClosesIt) {
  save::IncrementMame(3000);
  ASSERT_NO_FATAL_FAILURE(OpenDebug());
  auto* panel = Panel<mbDebugDeleteSaveData>("DeleteSaveData");
  ASSERT_NE(panel, nullptr);
  EXPECT_FALSE(panel->m_Dialog->activeSelf());
  ASSERT_NO_FATAL_FAILURE(Press("DeleteSaveData", "DeleteButton"));
  EXPECT_TRUE(panel->m_Dialog->activeSelf());
  ASSERT_NO_FATAL_FAILURE(Tap(engine.world().Find("DeleteNo")));
  EXPECT_FALSE(panel->m_Dialog->activeSelf());
  EXPECT_EQ(save::Load_MameNum(), 3000) << "closed without deleting";

  // Called directly, with no frame run before the checks, so they see the store exactly as the
  // deletion left it.
  panel->ShowDeleteDialog();
  panel->DeleteAllSaveData();
  EXPECT_FALSE(panel->m_Dialog->activeSelf());
  EXPECT_TRUE(PreferenceStore::Instance().Entries().empty());
  EXPECT_EQ(save::Load_MameNum(), 0);
}

TEST_F(DebugPanelsTest, DeletingThroughTheDialogWritesTheEmptiedSaveAndShowsTheDefaults) {
  save::IncrementMame(3000);
  save::Save_FriendLv("Friend001", 40);
  // Puts the 3000 beans on disk first. Without that, a file lacking "MameNum" at the end would
  // prove nothing.
  save::Flush();
  ASSERT_NO_FATAL_FAILURE(OpenDebug());
  ASSERT_NO_FATAL_FAILURE(Press("DeleteSaveData", "DeleteButton"));
  ASSERT_NO_FATAL_FAILURE(Tap(engine.world().Find("DeleteYes")));
  Frames(10);
  EXPECT_EQ(engine.scenes().ActiveSceneName(), kDebugScene);
  EXPECT_FALSE(SavedFile().count("MameNum")) << "the load's flush wrote the emptied save";
  // The panels are looked up by name again because the load has replaced the ones opened before.
  EXPECT_EQ(Panel<mbDebugFriendInfo>("Mame")->m_mameNumText->text, "0");
  EXPECT_EQ(Panel<mbDebugFriendInfo>("Friend001")->m_currentLvText->text, "1");
}

// The only wave comes far later: the battle stands until it is forced.
StageData StandingStage() {
  StageData s = SmallStage("Stage_Debug");
  // The first enemy is put onto the goal and gives the one break-through that the rank depends on.
  // The second wave's delay of 1000 keeps the battle from ending by itself.
  s.waves.m_waves = {MakeWave(0, EntryPoint::One, {"Test/Still"}), MakeWave(1000, EntryPoint::Zero, {"Test/Still"})};
  return s;
}

TEST_F(DebugPanelsTest, ForceClearClearsTheBattleOnceRankedByTheBreakThroughsSoFar) {
  ASSERT_NO_FATAL_FAILURE(Play(StandingStage()));
  // The break-through must be counted before the button is pressed, since the rank is settled at
  // the clear.
  ASSERT_TRUE(RunUntil([&] { return manager()->m_breakThroughEnemyCount == 1; }, 5));
  screen()->tempGetMameNum = 30;
  GameObject* button = engine.world().Find("ForceClear");
  ASSERT_NE(button, nullptr);
  ASSERT_NO_FATAL_FAILURE(Tap(button));
  EXPECT_TRUE(manager()->m_isClear);
  EXPECT_EQ(manager()->m_clearRank, ClearRank::A);
  EXPECT_EQ(save::Load_MameNum(), 30);
  EXPECT_TRUE(save::Load_ClearFlag("Stage_Debug"));
  // The clear panel now lies over the button; a second press does nothing.
  button->GetComponent<mbDebugForceClear>()->ForceClear();
  // Still 30 and not 60: the second call neither banks the beans again nor changes the rank.
  EXPECT_EQ(save::Load_MameNum(), 30);
  EXPECT_EQ(save::Load_ClearRank("Stage_Debug"), ClearRank::A);
}

// Walkers on their way to the goal, and more waves to come: a battle in full swing.
StageData RunningStage() {
  StageData s = SmallStage("Stage_Running");
  // With a single life, one walker that still arrived would show at once as a lost life and a game
  // over.
  s.m_life = 1;
  s.waves.m_waves = {MakeWave(0.5f, EntryPoint::Zero, Copies(3, "Test/Walker"), 0.5f),
                     MakeWave(5, EntryPoint::Three, Copies(3, "Test/Walker"), 0.5f),
                     MakeWave(5, EntryPoint::Two, Copies(3, "Test/Walker"), 0.5f)};
  return s;
}

TEST_F(DebugPanelsTest, AForcedClearEndsTheBattleNothingArrivesAndNoLifeIsLostAfterIt) {
  ASSERT_NO_FATAL_FAILURE(Play(RunningStage()));
  // Waits until the whole first wave is walking, so the clear has live enemies to remove and two
  // waves to hold back.
  ASSERT_TRUE(RunUntil([&] { return LiveEnemies().size() == 3; }, 5));
  screen()->tempGetMameNum = 12;
  ASSERT_NO_FATAL_FAILURE(Tap(engine.world().Find("ForceClear")));
  ASSERT_TRUE(manager()->m_isClear);
  // Taken after the clear, so any later change of the text means that the countdown went on.
  const std::string countdown = generator()->m_enemyDelayTimeText->text;

  // Long enough for every wave to be sent and every walker to reach the goal.
  for (int s = 0; s < 40; ++s) {
    Seconds(1);
    // Checked every second and not only at the end, as a walker could come and go in between.
    ASSERT_TRUE(LiveEnemies().empty()) << "at " << s << " s after the clear";
  }
  EXPECT_TRUE(generator()->Ufos().empty());
  EXPECT_EQ(generator()->m_enemyDelayTimeText->text, countdown) << "the countdown stopped";
  EXPECT_EQ(manager()->m_life, 1);
  EXPECT_EQ(manager()->m_breakThroughEnemyCount, 0);
  EXPECT_FALSE(manager()->isGameOver());
  EXPECT_EQ(engine.scenes().ActiveSceneName(), "Stage_Running");
  EXPECT_TRUE(manager()->m_clearUI->activeSelf());
  EXPECT_EQ(save::Load_MameNum(), 12) << "the battle's beans are banked, and stay";
  EXPECT_TRUE(save::Load_ClearFlag("Stage_Running"));
}

struct DebugToolsOffTest : DebugWorld {
  // Runs before SetUp, in time for the switch to be set to off.
  DebugToolsOffTest() { debugOn = false; }
};

TEST_F(DebugToolsOffTest, ARunWithoutTheDebugToolsHasNoDebugSceneNoEntryAndNoForceClear) {
  EXPECT_FALSE(engine.scenes().Has(kDebugScene));
  ASSERT_TRUE(engine.scenes().LoadNow(kTitleScene));
  Frame();
  EXPECT_EQ(engine.world().Find(kDebugScene), nullptr);
  ASSERT_NO_FATAL_FAILURE(Play(StandingStage()));
  Frames(2);
  // The battle screen must exist, or the missing button below would only mean that nothing was
  // built.
  ASSERT_NE(screen(), nullptr);
  EXPECT_EQ(engine.world().Find("ForceClear"), nullptr);
}

TEST_F(DebugPanelsTest, TheTitleOpensTheDebugScene) {
  ASSERT_TRUE(engine.scenes().LoadNow(kTitleScene));
  Frame();
  // The title's entry carries the name of the scene it opens.
  ASSERT_NO_FATAL_FAILURE(Tap(engine.world().Find(kDebugScene)));
  Frames(10);
  EXPECT_EQ(engine.scenes().ActiveSceneName(), kDebugScene);
}

}  // namespace
}  // namespace mamori

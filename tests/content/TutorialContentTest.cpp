#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "content/TutorialContent.h"
#include "friends/mbFriendSelector.h"
#include "platform/core/DataReader.h"
#include "platform/input/Pointer.h"
#include "platform/render/Camera.h"
#include "platform/ui/CutoutRaycastFilter.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "presentation/mbTutorial.h"
#include "progress/TutorialProgress.h"
#include "progress/save.h"
#include "tests/battle/BattleWorld.h"

namespace mamori {
namespace {
using namespace mamori::test;
namespace fs = std::filesystem;

// The shipped stages with their tutorials, from a fresh save.
struct TutorialStageTest : BattleWorld {
  mbTutorial* tutorial() { return engine.world().FindObjectOfType<mbTutorial>(); }
  // Frames until a step shows; game time stops then, so the limit counts frames.
  bool UntilShown(int frames = 600) {
    for (int i = 0; i < frames; ++i) {
      if (tutorial() && tutorial()->isShown()) return true;
      Frame();
    }
    return tutorial() && tutorial()->isShown();
  }
  std::string ShownKey() {
    auto* cues = engine.world().FindObjectOfType<BattleTutorialCues>();
    const int i = tutorial() ? tutorial()->shownIndex() : -1;
    return cues && i >= 0 ? cues->m_cues[static_cast<size_t>(i)].key : "";
  }
  glm::vec2 HoleCentre() {
    const Rect r = tutorial()->m_unmask->screenBounds();
    return {r.x + r.w / 2, r.y + r.h / 2};
  }
  mbFriendSelector* selector() { return engine.world().FindObjectOfType<mbFriendSelector>(); }
  float scale() { return engine.time().timeScale(); }
  void Load(const std::string& stage) {
    ASSERT_TRUE(engine.scenes().LoadNow(stage));
    Frame();
  }
};

TEST_F(TutorialStageTest, OnAFreshSaveTheFirstStageWalksThePlayerThroughPlacingAFriend) {
  ASSERT_NO_FATAL_FAILURE(Load("Stage_01"));
  ASSERT_TRUE(UntilShown());
  EXPECT_EQ(ShownKey(), "PlaceFriend");
  EXPECT_EQ(scale(), 0);
  EXPECT_TRUE(engine.world().Find(kTutorialSkipName));

  // Off the hole the cover takes the tap; in it the field does, and the step closes.
  TapAt({960, 60});
  EXPECT_TRUE(tutorial()->isShown());
  EXPECT_EQ(selector()->m_friendUiStatus, eTouchStatus::FriendUI_Avaiable);
  TapAt(HoleCentre());
  EXPECT_EQ(selector()->m_friendUiStatus, eTouchStatus::FriendSelectUI_Avaiable) << "the hole lies on open ground";
  Frame();
  EXPECT_FALSE(tutorial()->isShown());
  EXPECT_EQ(scale(), 1);

  ASSERT_TRUE(UntilShown());
  EXPECT_EQ(ShownKey(), "ChooseFriend");
  TapAt(HoleCentre());
  EXPECT_EQ(selector()->m_friendUiStatus, eTouchStatus::FriendOKUI_Avaiable) << "the hole is over the first card";
  ASSERT_TRUE(UntilShown());
  EXPECT_EQ(ShownKey(), "ConfirmFriend");
  const int cost = manager()->Cost();
  TapAt(HoleCentre());
  EXPECT_LT(manager()->Cost(), cost) << "the hole is over OK: the friend is placed";

  ASSERT_TRUE(UntilShown());
  EXPECT_EQ(ShownKey(), "Cost");
  EXPECT_FALSE(tutorial()->m_unmaskRaycastFilter->enabled());
  ASSERT_NO_FATAL_FAILURE(Tap(engine.world().Find(kTutorialWindowName)));
  EXPECT_FALSE(tutorial()->isShown());
  EXPECT_EQ(scale(), 1);
  for (const char* key : {"PlaceFriend", "ChooseFriend", "ConfirmFriend", "Cost"})
    EXPECT_TRUE(TutorialProgress::IsSeen(key)) << key;
}

TEST_F(TutorialStageTest, AStepShowsOncePerSave) {
  ASSERT_NO_FATAL_FAILURE(Load("Stage_01"));
  ASSERT_TRUE(UntilShown());
  ASSERT_EQ(ShownKey(), "PlaceFriend");
  ASSERT_NO_FATAL_FAILURE(Tap(engine.world().Find(kTutorialWindowName)));
  save::Flush();
  EXPECT_EQ(Entry<bool>(SavedFile(), "Tutorial_PlaceFriend"), true);

  ASSERT_NO_FATAL_FAILURE(Load("Stage_01"));
  EXPECT_FALSE(UntilShown(400)) << ShownKey();
  // A save without the mark shows it again.
  save::DeleteAllSave();
  ASSERT_NO_FATAL_FAILURE(Load("Stage_01"));
  EXPECT_TRUE(UntilShown());
  EXPECT_EQ(ShownKey(), "PlaceFriend");
}

TEST_F(TutorialStageTest, SkippingEndsTheTutorialForTheSave) {
  ASSERT_NO_FATAL_FAILURE(Load("Stage_01"));
  ASSERT_TRUE(UntilShown());
  ASSERT_NO_FATAL_FAILURE(Tap(engine.world().Find(kTutorialSkipName)));
  EXPECT_FALSE(tutorial()->isShown());
  EXPECT_EQ(scale(), 1);
  // What the next steps wait for comes, and nothing shows.
  TapAt({1100, 940});
  ASSERT_EQ(selector()->m_friendUiStatus, eTouchStatus::FriendSelectUI_Avaiable);
  EXPECT_FALSE(UntilShown(200));
  ASSERT_NO_FATAL_FAILURE(Load("Stage_02"));
  EXPECT_FALSE(UntilShown(400));
  save::Flush();
  EXPECT_EQ(Entry<bool>(SavedFile(), std::string(TutorialProgress::kSkipAllKey)), true);
}

TEST_F(TutorialStageTest, AStepShownAtDoubleSpeedGivesDoubleSpeedBack) {
  ASSERT_NO_FATAL_FAILURE(Load("Stage_02"));
  manager()->ToggleDoubleSpeed();
  ASSERT_TRUE(UntilShown());
  EXPECT_EQ(ShownKey(), "DoubleSpeed");
  // Its hole is over the double-speed button, which the cover keeps from being pressed.
  GameObject* x2 = engine.world().Find("x2");
  ASSERT_NE(x2, nullptr);
  ASSERT_NO_FATAL_FAILURE(Tap(x2));
  EXPECT_EQ(scale(), 0);
  ASSERT_NO_FATAL_FAILURE(Tap(engine.world().Find(kTutorialWindowName)));
  EXPECT_EQ(scale(), 2);
  ASSERT_TRUE(UntilShown());
  EXPECT_EQ(ShownKey(), "Pause");
  ASSERT_NO_FATAL_FAILURE(Tap(engine.world().Find(kTutorialWindowName)));
  EXPECT_EQ(scale(), 2);
  EXPECT_EQ(manager()->m_nowTimeScale, 2);
}

struct StepPressCase {
  const char* name;
  int backs;
  int x2Presses;
  float scaleAfter;
  bool pausedAfter;
};

class TutorialStepPressTest : public TutorialStageTest, public ::testing::WithParamInterface<StepPressCase> {};

// A pause or a speed change that reaches the battle during a step (the back
// key, a button in a see-through hole) waits for the step to end.
TEST_P(TutorialStepPressTest, PauseAndSpeedDuringAStepKeepItsFreezeAndTakeEffectAfterIt) {
  const StepPressCase& c = GetParam();
  ASSERT_NO_FATAL_FAILURE(Load("Stage_02"));
  ASSERT_TRUE(UntilShown());
  for (int i = 0; i < c.backs; ++i) {
    Pointer& pointer = engine.Service<Pointer>();
    pointer.BeginFrame();
    pointer.PressBack();
    Frame();
    pointer.BeginFrame();
  }
  for (int i = 0; i < c.x2Presses; ++i) manager()->ToggleDoubleSpeed();
  const double gameTime = engine.time().time();
  Frames(10);
  EXPECT_EQ(scale(), 0);
  EXPECT_EQ(engine.time().time(), gameTime) << "the step still holds the game";
  ASSERT_TRUE(tutorial()->isShown());
  tutorial()->HideTutorial();
  EXPECT_EQ(scale(), c.scaleAfter);
  EXPECT_EQ(manager()->m_pauseFullScreenImg->activeSelf(), c.pausedAfter);
}

INSTANTIATE_TEST_SUITE_P(Cases, TutorialStepPressTest,
                         ::testing::Values(StepPressCase{"Back", 1, 0, 0, true},
                                           StepPressCase{"BackTwice", 2, 0, 1, false},
                                           StepPressCase{"DoubleSpeed", 0, 1, 2, false},
                                           StepPressCase{"BackAndDoubleSpeed", 1, 1, 0, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Leaving the battle during a step (a scene load) must not leave the next scene frozen.
TEST_F(TutorialStageTest, AStepGoneWithItsSceneHoldsNoTimeAfterIt) {
  ASSERT_NO_FATAL_FAILURE(Load("Stage_02"));
  ASSERT_TRUE(UntilShown());
  ASSERT_EQ(engine.time().holds(), 1);
  ASSERT_NO_FATAL_FAILURE(Load("01_SelectLevel"));
  Frame();
  EXPECT_EQ(engine.time().holds(), 0);
}

TEST_F(TutorialStageTest, NoStepShowsWhilePaused) {
  ASSERT_NO_FATAL_FAILURE(Load("Stage_02"));
  manager()->PauseGame();
  EXPECT_FALSE(UntilShown(400));
  manager()->PauseGame();
  EXPECT_TRUE(UntilShown());
}

// Every shipped sheet belongs to a stage, and what it names exists.
TEST_F(TutorialStageTest, EveryShippedSheetLoadsAndNamesWhatTheScreenHas) {
  const fs::path folder = fs::path(ContentDir()) / kTutorialDataFolder;
  const std::vector<std::string> stages = StageNames(ContentDir() + "/stages");
  int sheets = 0;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string stage = entry.path().stem().string();
    SCOPED_TRACE(stage);
    ++sheets;
    EXPECT_NE(std::find(stages.begin(), stages.end(), stage), stages.end()) << "a sheet without its stage";
    const TutorialSheet sheet = LoadTutorialSheet(entry.path());
    ASSERT_FALSE(sheet.steps.empty());
    ASSERT_NO_FATAL_FAILURE(Load(stage));
    GameObject* screen = engine.world().Find("Canvas_InGameMain(Clone)");
    ASSERT_NE(screen, nullptr);
    std::set<std::string> earlier;
    for (size_t i = 0; i < sheet.cues.size(); ++i) {
      const TutorialCue& cue = sheet.cues[i];
      SCOPED_TRACE(cue.key);
      if (!cue.after.empty()) {
        EXPECT_TRUE(earlier.count(cue.after)) << "waits for a step not before it";
      }
      earlier.insert(cue.key);
      if (!sheet.steps[i].m_showImage.empty()) {
        EXPECT_TRUE(engine.resources().Has(sheet.steps[i].m_showImage));
      }
      if (cue.target.empty() || cue.target == "@Friend") continue;
      const std::string stem = cue.target.back() == '*' ? cue.target.substr(0, cue.target.size() - 1) : cue.target;
      std::vector<Transform*> all;
      bool found = false;
      std::function<void(Transform&)> walk = [&](Transform& t) {
        found = found || t.gameObject().name().rfind(stem, 0) == 0;
        for (Transform* c : t.children()) walk(*c);
      };
      walk(screen->transform());
      EXPECT_TRUE(found) << cue.target;
    }
  }
  EXPECT_GE(sheets, 1);
}

TEST(TutorialSheetTest, ABrokenSheetNamesTheFileAndTheField) {
  TempFolder folder;
  const struct {
    const char* json;
    const char* expected;
  } cases[] = {
      {R"([])", "field (top level): expected an object"},
      {R"({"step": []})", "unknown field \"step\""},
      {R"({"steps": [{"when": "BattleRunning", "m_msg": "a"}]})", "field steps[0].key"},
      {R"({"steps": [{"key": "A", "when": "Sometime", "m_msg": "a"}]})", "field steps[0].when: unknown moment"},
      {R"({"steps": [{"key": "A", "when": "BattleRunning", "until": "!Never", "m_msg": "a"}]})",
       "field steps[0].until"},
      {R"({"steps": [{"key": "A", "when": "BattleRunning", "m_msg": "a", "m_msgPos": [0, 0]}]})",
       "field steps[0]: unknown field \"m_msgPos\""},
      {R"({"steps": [{"key": "A", "when": "BattleRunning", "m_msg": "a"},
                     {"key": "A", "when": "BattleRunning", "m_msg": "b"}]})",
       "field steps[1].key: repeats the step \"A\""},
      {R"({"steps": [{"key": "A", "when": "BattleRunning", "m_msg": ""}]})", "field steps[0].m_msg"},
      {R"({"steps": [{"key": "A", "when": "BattleRunning", "after": "A", "m_msg": "a"}]})", "field steps[0].after"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    const fs::path file = folder.path() / "Stage_09.json";
    std::ofstream(file) << c.json;
    try {
      LoadTutorialSheet(file);
      ADD_FAILURE() << "no error";
    } catch (const DataError& e) {
      const std::string what = e.what();
      EXPECT_EQ(what.rfind(file.string() + ": ", 0), 0u) << what;
      EXPECT_NE(what.find(c.expected), std::string::npos) << what;
    }
  }
}

}  // namespace
}  // namespace mamori

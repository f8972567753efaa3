/*
 * Plays the shipped tutorial stages on a headless engine and checks the tutorial sheets they are
 * read from. The shared fixture loads a stage, runs frames until a step shows, then taps where the
 * step points, and the tests read the result from the tutorial, the battle manager, the game clock
 * and the save file. Seen and skip marks live in the save, so a test that plays several stages or
 * cases deletes the save before each load to see the steps again. A second fixture edits a copy of
 * the content to see a bad sheet refused as its stage loads. The last test feeds broken JSON
 * straight to the sheet loader.
 */
#include <gtest/gtest.h>

#include <SDL_ttf.h>

#include <fstream>
#include <map>
#include <set>

#include "battle/mbEnemyGenerator.h"
#include "content/BattleScene.h"
#include "content/TutorialContent.h"
#include "friends/mbFriendSelector.h"
#include "platform/backend/HeadlessBackend.h"
#include "platform/core/DataReader.h"
#include "platform/input/Pointer.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Screen.h"
#include "platform/ui/CutoutRaycastFilter.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"
#include "presentation/mbTutorial.h"
#include "progress/TutorialProgress.h"
#include "progress/save.h"
#include "tests/battle/BattleWorld.h"
#include "tests/support/TempFolder.h"

namespace mamori {
namespace {
using namespace mamori::test;
namespace fs = std::filesystem;

// The shipped stages with their tutorials, from a fresh save.
struct TutorialStageTest : BattleWorld {
  // Looked up again on each call, since a scene load replaces the object. It is null when no
  // tutorial exists, so code that can run after the battle has ended must check it.
  mbTutorial* tutorial() { return engine.world().FindObjectOfType<mbTutorial>(); }
  // Frames until a step shows; game time stops then, so the limit counts frames.
  bool UntilShown(int frames = 600) {
    for (int i = 0; i < frames; ++i) {
      if (tutorial() && tutorial()->isShown()) return true;
      Frame();
    }
    // The last frame of the loop may be the one that shows the step, so the state is read once
    // more after it.
    return tutorial() && tutorial()->isShown();
  }
  // The index of the shown step is used as an index into the cues, so steps and cues must keep the
  // same order. With no tutorial or no step showing, the index is negative and the key comes back
  // empty.
  std::string ShownKey() {
    auto* cues = engine.world().FindObjectOfType<BattleTutorialCues>();
    const int i = tutorial() ? tutorial()->shownIndex() : -1;
    return cues && i >= 0 ? cues->m_cues[static_cast<size_t>(i)].key : "";
  }
  // In screen pixels, the same space TapAt takes. It needs a live tutorial, as the pointer is not
  // checked.
  glm::vec2 HoleCentre() {
    const Rect r = tutorial()->m_unmask->screenBounds();
    return {r.x + r.w / 2, r.y + r.h / 2};
  }
  // A new player who touches only what the tutorial points at: the finger's
  // tip when the step shows one, the hole's centre when the hole lets touches
  // through, else the message window, which closes the step. True after a tap.
  bool FollowStep() {
    if (!tutorial() || !tutorial()->isShown()) {
      // With no step up, one frame runs, so a loop that only calls FollowStep still moves the game
      // on towards the next step.
      Frame();
      return false;
    }
    if (!tutorial()->m_unmaskRaycastFilter->enabled())
      Tap(engine.world().Find(kTutorialWindowName));
    else
      TapAt(Pointed());
    return true;
  }
  // Falls back to the hole's centre when the step has no picture or the picture has no
  // RectTransform. Call it only while a tutorial exists.
  glm::vec2 Pointed() {
    GameObject* picture = tutorial()->m_temp_geneImg.Get();
    auto* rect = picture ? dynamic_cast<RectTransform*>(&picture->transform()) : nullptr;
    if (!rect) return HoleCentre();
    // The hand's fingertip is its picture's pivot.
    const Rect r = rect->screenBounds();
    // The pivot counts up from the bottom while screen y counts down from the top, hence 1 - y. A
    // picture at (100, 200) sized 80 by 60 with pivot (0.25, 0.75) gives (120, 215).
    return {r.x + r.w * rect->pivot().x, r.y + r.h * (1 - rect->pivot().y)};
  }
  mbFriendSelector* selector() { return engine.world().FindObjectOfType<mbFriendSelector>(); }
  float scale() { return engine.time().timeScale(); }
  // An ASSERT leaves only the function it stands in, so callers wrap Load in
  // ASSERT_NO_FATAL_FAILURE to stop on a failed load. The frame after the load gives the new
  // scene's objects their first update.
  void Load(const std::string& stage) {
    ASSERT_TRUE(engine.scenes().LoadNow(stage));
    Frame();
  }
};

// Plays four steps in order, each closed by doing what it asks, and checks through the selector's
// status and the cost that the taps reached the battle below the cover.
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
  // The select UI is open as soon as the tap ends, but the step is given one more frame to notice
  // it and close.
  Frame();
  EXPECT_FALSE(tutorial()->isShown());
  EXPECT_EQ(scale(), 1);

  ASSERT_TRUE(UntilShown());
  EXPECT_EQ(ShownKey(), "ChooseFriend");
  TapAt(HoleCentre());
  EXPECT_EQ(selector()->m_friendUiStatus, eTouchStatus::FriendOKUI_Avaiable) << "the hole is over the first card";
  ASSERT_TRUE(UntilShown());
  EXPECT_EQ(ShownKey(), "ConfirmFriend");
  // Read before the tap on OK, because placing the friend spends from it and the drop is the proof
  // of the placing.
  const int cost = manager()->Cost();
  TapAt(HoleCentre());
  EXPECT_LT(manager()->Cost(), cost) << "the hole is over OK: the friend is placed";

  ASSERT_TRUE(UntilShown());
  EXPECT_EQ(ShownKey(), "Cost");
  // This step only explains: its hole lets no touch through, so the message window is the way to
  // close it.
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
  // Writes out what the save still holds in memory before the file itself is read.
  save::Flush();
  EXPECT_EQ(Entry<bool>(SavedFile(), "Tutorial_PlaceFriend"), true);

  ASSERT_NO_FATAL_FAILURE(Load("Stage_01"));
  // No step at all may show in these 400 frames, not just the first one. If one does, its key is
  // printed.
  EXPECT_FALSE(UntilShown(400)) << ShownKey();
  // A save without the mark shows it again.
  save::DeleteAllSave();
  ASSERT_NO_FATAL_FAILURE(Load("Stage_01"));
  EXPECT_TRUE(UntilShown());
  EXPECT_EQ(ShownKey(), "PlaceFriend");
}

// A game closed in the middle of the battle keeps them: they are on disk with no later flush.
TEST_F(TutorialStageTest, TheSeenMarkAndTheSkipAreInTheFileAtOnce) {
  ASSERT_NO_FATAL_FAILURE(Load("Stage_01"));
  ASSERT_TRUE(UntilShown());
  ASSERT_EQ(ShownKey(), "PlaceFriend");
  EXPECT_EQ(Entry<bool>(SavedFile(), "Tutorial_PlaceFriend"), true);
  // Until the skip button is tapped the entry is absent from the file, not stored as false.
  EXPECT_EQ(Entry<bool>(SavedFile(), std::string(TutorialProgress::kSkipAllKey)), std::nullopt);
  ASSERT_NO_FATAL_FAILURE(Tap(engine.world().Find(kTutorialSkipName)));
  EXPECT_EQ(Entry<bool>(SavedFile(), std::string(TutorialProgress::kSkipAllKey)), true);
}

// The skip must outlast the step it was tapped on: it covers the later steps of this stage and
// those of another stage loaded afterwards.
TEST_F(TutorialStageTest, SkippingEndsTheTutorialForTheSave) {
  ASSERT_NO_FATAL_FAILURE(Load("Stage_01"));
  ASSERT_TRUE(UntilShown());
  ASSERT_NO_FATAL_FAILURE(Tap(engine.world().Find(kTutorialSkipName)));
  EXPECT_FALSE(tutorial()->isShown());
  EXPECT_EQ(scale(), 1);
  // What the next steps wait for comes, and nothing shows.
  TapAt({1100, 940});
  // Proves that the tap did open the select UI. Without this, the silence checked next could just
  // mean that nothing had called for a step.
  ASSERT_EQ(selector()->m_friendUiStatus, eTouchStatus::FriendSelectUI_Avaiable);
  EXPECT_FALSE(UntilShown(200));
  ASSERT_NO_FATAL_FAILURE(Load("Stage_02"));
  EXPECT_FALSE(UntilShown(400));
  save::Flush();
  EXPECT_EQ(Entry<bool>(SavedFile(), std::string(TutorialProgress::kSkipAllKey)), true);
}

TEST_F(TutorialStageTest, AStepShownAtDoubleSpeedGivesDoubleSpeedBack) {
  ASSERT_NO_FATAL_FAILURE(Load("Stage_02"));
  // The speed is doubled before the step shows, so the step has a scale other than 1 to give back.
  manager()->ToggleDoubleSpeed();
  ASSERT_TRUE(UntilShown());
  EXPECT_EQ(ShownKey(), "DoubleSpeed");
  // Its hole is over the double-speed button, which the cover keeps from being pressed.
  GameObject* x2 = engine.world().Find("x2");
  ASSERT_NE(x2, nullptr);
  ASSERT_NO_FATAL_FAILURE(Tap(x2));
  // A press that got through would have changed the speed, yet the step's freeze still reads as 0
  // here; the scale of 2 after the step closes shows that the press never arrived.
  EXPECT_EQ(scale(), 0);
  ASSERT_NO_FATAL_FAILURE(Tap(engine.world().Find(kTutorialWindowName)));
  EXPECT_EQ(scale(), 2);
  ASSERT_TRUE(UntilShown());
  EXPECT_EQ(ShownKey(), "Pause");
  ASSERT_NO_FATAL_FAILURE(Tap(engine.world().Find(kTutorialWindowName)));
  EXPECT_EQ(scale(), 2);
  // The manager keeps its own speed beside the engine's time scale, and the two steps must leave
  // both at 2.
  EXPECT_EQ(manager()->m_nowTimeScale, 2);
}

// What is pressed while a step shows, and the time scale and pause screen expected once the step
// is hidden. Back presses toggle the pause, and x2 presses toggle the speed.
struct StepPressCase {
  const char* name;
  int backs;
  int x2Presses;
  float scaleAfter;
  bool pausedAfter;
};

// TEST_P needs the parameter interface, and the stage fixture has none, so the two are joined
// here.
class TutorialStepPressTest : public TutorialStageTest, public ::testing::WithParamInterface<StepPressCase> {};

// A pause or a speed change that reaches the battle during a step (the back
// key, a button in a see-through hole) waits for the step to end.
TEST_P(TutorialStepPressTest, PauseAndSpeedDuringAStepKeepItsFreezeAndTakeEffectAfterIt) {
  const StepPressCase& c = GetParam();
  ASSERT_NO_FATAL_FAILURE(Load("Stage_02"));
  ASSERT_TRUE(UntilShown());
  // Each back press gets an input frame of its own, begun before the press and again after the
  // battle has seen it. That way two backs count as two presses, a pause and its undoing, and none
  // is read again in the frames below.
  for (int i = 0; i < c.backs; ++i) {
    Pointer& pointer = engine.Service<Pointer>();
    pointer.BeginFrame();
    pointer.PressBack();
    Frame();
    pointer.BeginFrame();
  }
  // Calls the manager directly, since the cover would stop a tap on the button in this stage.
  for (int i = 0; i < c.x2Presses; ++i) manager()->ToggleDoubleSpeed();
  // Taken after the presses and compared exactly: in ten held frames the game time must not move
  // at all.
  const double gameTime = engine.time().time();
  Frames(10);
  EXPECT_EQ(scale(), 0);
  EXPECT_EQ(engine.time().time(), gameTime) << "the step still holds the game";
  ASSERT_TRUE(tutorial()->isShown());
  // Hidden by a direct call with no frame after it, so the scale and the pause screen must be
  // right as soon as it returns.
  tutorial()->HideTutorial();
  EXPECT_EQ(scale(), c.scaleAfter);
  EXPECT_EQ(manager()->m_pauseFullScreenImg->activeSelf(), c.pausedAfter);
}

// A pause outranks the speed: back plus double speed ends paused at scale 0, not at 2. Two backs
// cancel out and end at 1 with no pause screen.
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
  // The step stops time by a counted hold. Exactly one here shows that the count read after the
  // scene change falls from 1 to 0 and was not 0 all along.
  ASSERT_EQ(engine.time().holds(), 1);
  ASSERT_NO_FATAL_FAILURE(Load("01_SelectLevel"));
  Frame();
  EXPECT_EQ(engine.time().holds(), 0);
}

TEST_F(TutorialStageTest, NoStepShowsWhilePaused) {
  ASSERT_NO_FATAL_FAILURE(Load("Stage_02"));
  manager()->PauseGame();
  EXPECT_FALSE(UntilShown(400));
  // PauseGame is a toggle, so this second call resumes the battle, and the step that was held back
  // may now show.
  manager()->PauseGame();
  EXPECT_TRUE(UntilShown());
}

// Every stage whose tutorial has the player tap the ground (a step closed by
// the friend select UI opening), at 16:9 and at shapes with bars.
TEST_F(TutorialStageTest, TheFriendThatTheTutorialPlacesHitsTheFirstWave) {
  // Stages are picked by what their sheets say, so a new sheet that closes a step on the select UI
  // is covered without a change here.
  std::vector<std::string> placing;
  for (const auto& entry : fs::directory_iterator(fs::path(ContentDir()) / kTutorialDataFolder))
    for (const TutorialCue& cue : LoadTutorialSheet(entry.path()).cues)
      if (cue.until && cue.until->moment == TutorialMoment::SelectUIShown && !cue.until->negated)
        placing.push_back(entry.path().stem().string());
  // Guards against an empty list, with which the loops below would pass without playing a stage.
  ASSERT_NE(std::find(placing.begin(), placing.end(), "Stage_01"), placing.end());
  std::vector<std::pair<std::string, glm::ivec2>> cases;
  // 1920x1080 is 16:9 exactly. A 16:9 picture in 1600x1200 is 900 high and leaves 150 pixels above
  // and below; in 2520x1080 it is 1920 wide and leaves 300 at each side.
  for (const std::string& stage : placing)
    for (glm::ivec2 size : {glm::ivec2{1920, 1080}, {1600, 1200}, {2520, 1080}}) cases.emplace_back(stage, size);
  for (const auto& [stage, size] : cases) {
    SCOPED_TRACE(stage + " at " + std::to_string(size.x) + "x" + std::to_string(size.y));
    // The case before has marked the steps as seen, and without a fresh save they would not show
    // again.
    save::DeleteAllSave();
    // Set before the load, so the stage is built and laid out for this size.
    engine.Service<Screen>().width = size.x;
    engine.Service<Screen>().height = size.y;
    ASSERT_NO_FATAL_FAILURE(Load(stage));
    // Counted before any wave is sent, so one less than this means that the first wave is out and
    // the second is not.
    const int waves = generator()->GetRemainingWaveNum();
    const size_t firstWaveSize = generator()->m_waves.at(0).m_enemy.size();
    // An enemy is met again on many frames, but its index keeps it to one entry. The Ref reads as
    // null once the enemy is destroyed, so entries can outlive their enemies.
    std::map<uint32_t, Ref<mbEnemyBehaviour>> firstWave;  // by object index
    bool placed = false, hit = false;
    std::vector<std::string> pointed;
    // Until every enemy of the first wave has gone, killed or through.
    for (int frames = 0; frames < 20000; ++frames) {
      // Read before the step is followed, as the tap may close the step and its key would then be
      // empty.
      const std::string key = ShownKey();
      if (FollowStep()) pointed.push_back(key);
      placed = placed || !engine.world().FindAllWithTag("Friend").empty();
      // Gathers only while the first wave is the latest one sent, which keeps enemies of later
      // waves out of the map.
      if (generator()->GetRemainingWaveNum() == waves - 1)
        for (mbEnemyBehaviour* e : LiveEnemies()) firstWave.emplace(e->gameObject().id().index, e);
      bool left = false;
      for (auto& [index, ref] : firstWave)
        if (mbEnemyBehaviour* e = ref.Get(); e && !e->gameObject().destroyPending()) {
          left = true;
          // An enemy whose maximum is still 0 does not count as hit. With a maximum of 50, it
          // counts from 49 down.
          hit = hit || (e->m_maxHP > 0 && e->m_hp < e->m_maxHP);
        }
      // The whole wave must have come before its absence ends the loop. In a wave of three, the
      // first enemy may be gone before the second appears.
      if (firstWave.size() >= firstWaveSize && !left) break;
    }
    EXPECT_TRUE(placed) << "the steps followed place a friend";
    EXPECT_EQ(firstWave.size(), firstWaveSize) << "the first wave came";
    EXPECT_TRUE(hit) << "the placed friend hits none of the first wave";
    for (const char* key : {"PlaceFriend", "ChooseFriend", "ConfirmFriend"})
      EXPECT_NE(std::find(pointed.begin(), pointed.end(), key), pointed.end()) << key;
  }
}

// Plays each stage with opening steps twice, once reading them and once skipping, and measures the
// first wave's delay from the moment the opening ends.
TEST_F(TutorialStageTest, TheFirstWaveWaitsUntilTheOpeningStepsHaveBeenReadOrSkipped) {
  const fs::path folder = fs::path(ContentDir()) / kTutorialDataFolder;
  int openings = 0;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const TutorialSheet sheet = LoadTutorialSheet(entry.path());
    std::set<std::string> opening;
    for (const TutorialCue& cue : sheet.cues)
      if (IsOpeningStep(cue)) opening.insert(cue.key);
    // A sheet without opening steps holds no wave back, so there is nothing to measure.
    if (opening.empty()) continue;
    ++openings;
    for (bool skip : {false, true}) {
      const std::string stage = entry.path().stem().string();
      SCOPED_TRACE(stage + (skip ? ", skipped" : ", read"));
      save::DeleteAllSave();
      ASSERT_NO_FATAL_FAILURE(Load(stage));
      const int waves = generator()->GetRemainingWaveNum();
      const float delay = generator()->m_waves.at(0).m_delayTimeSec;
      std::set<std::string> read;
      double openedAt = -1;  // game time when the last opening step went
      // Ends when the first wave is sent, which lowers the remaining count, or after 5000 turns if
      // it never is.
      for (int frames = 0; frames < 5000 && generator()->GetRemainingWaveNum() == waves; ++frames) {
        if (openedAt < 0) {
          ASSERT_TRUE(LiveEnemies().empty()) << "an enemy before the opening has been read";
          // The countdown must still show the full delay: it may not start to run while the
          // opening is up.
          ASSERT_EQ(manager()->m_bmcr->m_enemyDelayTimeText->text, FormatCountdown(delay));
        }
        if (!tutorial()->isShown()) {
          Frame();
          continue;
        }
        read.insert(ShownKey());
        ASSERT_NO_FATAL_FAILURE(Tap(engine.world().Find(skip ? kTutorialSkipName : kTutorialWindowName)));
        // One tap on skip ends the opening at once. When reading, it ends when the last opening
        // key has been read: with two such steps, the time stays at -1 after the first.
        if (skip || read == opening) openedAt = Now();
      }
      ASSERT_GE(openedAt, 0) << "the opening never ended";
      // In the reading run the sets must still be equal when the wave goes, so no other step may
      // show before the first wave.
      EXPECT_TRUE(skip || read == opening);
      ASSERT_EQ(generator()->GetRemainingWaveNum(), waves - 1) << "the first wave never came";
      EXPECT_NEAR(Now() - openedAt, delay, 0.05) << "sent its delay after the opening";
    }
  }
  EXPECT_GE(openings, 1);
}

// Each step's message window leaves the skip button whole: a tap on either
// is never the other's.
TEST_F(TutorialStageTest, NoStepsWindowLiesOverTheSkipButton) {
  for (const auto& entry : fs::directory_iterator(fs::path(ContentDir()) / kTutorialDataFolder)) {
    const std::string stage = entry.path().stem().string();
    SCOPED_TRACE(stage);
    save::DeleteAllSave();
    ASSERT_NO_FATAL_FAILURE(Load(stage));
    std::set<std::string> shown;
    // Until the battle is over (nobody defends where no step asks to).
    for (int frames = 0; frames < 3000 && tutorial(); ++frames) {
      // The insert succeeds only the first time a key is seen, so each step's layout is checked
      // once, on the first turn it shows.
      if (tutorial()->isShown() && shown.insert(ShownKey()).second) {
        SCOPED_TRACE(ShownKey());
        GameObject* window = engine.world().Find(kTutorialWindowName);
        GameObject* skip = engine.world().Find(kTutorialSkipName);
        ASSERT_TRUE(window && skip);
        const Rect over = dynamic_cast<RectTransform*>(&window->transform())
                              ->screenBounds()
                              .Intersect(dynamic_cast<RectTransform*>(&skip->transform())->screenBounds());
        // A width or height of zero or less means no overlap; edges that just touch are allowed.
        EXPECT_TRUE(over.w <= 0 || over.h <= 0) << over.w << "x" << over.h << " of the skip button under the window";
      }
      FollowStep();
    }
    EXPECT_FALSE(shown.empty());
  }
}

// The overlay's words sit inside their panels with room to the rims.
TEST_F(TutorialStageTest, TheOverlaysLabelsKeepClearOfTheirPanelsEdges) {
  // Supplies the shipped fonts, which the label widths are measured with below.
  HeadlessBackend backend{engine, HeadlessDef{.width = 1920, .height = 1080, .assets = {.contentDir = ContentDir()}}};
  ASSERT_TRUE(backend.fonts().Available());
  ASSERT_NO_FATAL_FAILURE(Load("Stage_01"));
  ASSERT_TRUE(UntilShown());
  const struct {
    const char* panel;
    const char* label;
  } cases[] = {{kTutorialSkipName, "Text"}, {kTutorialWindowName, "Next"}};
  constexpr float kRoom = 24;  // canvas units between the words and the panel's edge
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.panel) + "/" + c.label);
    GameObject* panel = engine.world().Find(c.panel);
    ASSERT_NE(panel, nullptr);
    Text* label = nullptr;
    for (Transform* child : panel->transform().children())
      if (child->gameObject().name() == c.label) label = child->gameObject().GetComponent<Text>();
    ASSERT_NE(label, nullptr);
    auto* labelRect = label->rectTransform();
    const Rect box = dynamic_cast<RectTransform*>(&panel->transform())->screenBounds();
    const Rect r = labelRect->screenBounds();
    // Comparing the label's width in pixels and in canvas units gives the scale. A label 300 units
    // wide that covers 450 pixels gives 1.5, so font size 40 is opened at 60 and the room of 24
    // becomes 36 pixels.
    const float scale = r.w / labelRect->rect().w;  // pixels per canvas unit
    TTF_Font* font = backend.fonts().Font(static_cast<int>(std::lround(label->fontSize * scale)));
    ASSERT_NE(font, nullptr);
    int w = 0, h = 0;
    // Measures the text as a single line without wrapping and returns 0 on success.
    ASSERT_EQ(TTF_SizeUTF8(font, label->text.c_str(), &w, &h), 0);
    EXPECT_LE(w, r.w) << "the words fit their label on one line";
    const bool right = label->alignment == TextAlign::MiddleRight;
    // Finds where the words start inside the label. For a label at x 100 that is 200 wide with 120
    // pixels of words, right-aligned words start at 180 and others, taken as centred, at 140.
    const float left = right ? r.xMax() - w : r.x + (r.w - w) / 2;
    EXPECT_GE(left - box.x, kRoom * scale);
    EXPECT_GE(box.xMax() - (left + w), kRoom * scale);
  }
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
    // Keys of the steps already passed. A step's own key goes in after its check, so a step can
    // wait only for one above it, never for itself.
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
      // A step may point at nothing, and "@Friend" does not name an object of the screen, so
      // neither is looked up.
      if (cue.target.empty() || cue.target == "@Friend") continue;
      // A trailing star marks a prefix and is cut off: "Count_*" is searched as "Count_".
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

// A copy of the shipped content (links would lead out of it) with the first
// stage's tutorial sheet changed, and the stages registered on it.
struct ChangedSheetTest : BattleWorld {
  // Must stay the first member: the two paths below are built from it, and members are initialised
  // in the order they are declared.
  TempFolder folder;
  fs::path content = folder.path() / "content";
  fs::path sheet = content / kTutorialDataFolder / "Stage_01.json";

  void SetUp() override {
    BattleWorld::SetUp();
    fs::copy(ContentDir(), content, fs::copy_options::recursive);
    // Registered from the copy, so loading a stage reads the sheet that WriteSheet left there.
    RegisterStageScenes(engine, content / "stages", content);
  }
  // Starts from the shipped sheet each time, not from the changed copy, so changes do not add up
  // from case to case. The output stream is a temporary that closes at the end of its statement,
  // so the file is complete before the stage loads.
  void WriteSheet(const std::function<void(nlohmann::json&)>& change) {
    std::ifstream in(fs::path(ContentDir()) / kTutorialDataFolder / "Stage_01.json");
    nlohmann::json j = nlohmann::json::parse(in);
    change(j);
    std::ofstream(sheet) << j.dump(1);
  }
  // Joins the text of the active objects, which lets a test search what is on the screen without
  // knowing which label holds it.
  std::string Shown() {
    std::string all;
    for (GameObject* go : engine.world().AllObjects())
      if (Text* t = go->GetComponent<Text>(); t && go->activeInHierarchy()) all += t->text + "\n";
    return all;
  }
};

// A step pointing at what the battle screen lacks, or waiting for a step the
// sheet lacks, would never show: the stage is refused as it loads, its error
// screen naming the file and the field.
TEST_F(ChangedSheetTest, ANameTheSheetCannotMeetRefusesTheStageAsItLoads) {
  using Change = std::function<void(nlohmann::json&)>;
  // Step numbers in the errors count from 0, as in the JSON array. A full name has to match whole,
  // so "Costs" is refused, while "Count_*" needs only an object whose name starts that way.
  const struct {
    const char* what;
    Change change;
    const char* error;  // empty: the battle is built
  } cases[] = {
      {"as shipped", [](nlohmann::json&) {}, ""},
      {"a panel hidden at the start", [](nlohmann::json& j) { j["steps"][2]["target"] = "FriendEnhanceUI"; }, ""},
      {"a prefix the screen has", [](nlohmann::json& j) { j["steps"][3]["target"] = "Count_*"; }, ""},
      {"a misspelt name", [](nlohmann::json& j) { j["steps"][3]["target"] = "Costs"; },
       "field steps[3].target: the battle screen has no object named \"Costs\""},
      {"a prefix nothing has",
       [](nlohmann::json& j) { j["steps"][6]["target"] = "SpecialButton_*"; },
       "field steps[6].target: the battle screen has no object whose name starts with \"SpecialButton_\""},
      {"the overlay's own control", [](nlohmann::json& j) { j["steps"][1]["target"] = kTutorialSkipName; },
       "field steps[1].target: the battle screen has no object named \"TutorialSkip\""},
      {"a picture of no template", [](nlohmann::json& j) { j["steps"][0]["m_showImage"] = "UI/NoSuchPicture"; },
       "field steps[0].m_showImage: no template \"UI/NoSuchPicture\""},
      {"a key of no step", [](nlohmann::json& j) { j["steps"][4]["after"] = "Costs"; },
       "field steps[4].after: no step of this sheet has the key \"Costs\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteSheet(c.change);
    // Keeps an error of the case before from being taken for one of this case.
    engine.log().Clear();
    // The load succeeds for a refused stage too, as its error screen comes up in place of the
    // battle.
    ASSERT_TRUE(engine.scenes().LoadNow("Stage_01"));
    Frame();
    // Shown or not: a copy of the screen made to check the names is gone.
    int screens = 0;
    for (GameObject* go : engine.world().AllObjects()) screens += go->name() == "Canvas_InGameMain(Clone)";
    if (c.error[0] == 0) {
      EXPECT_NE(engine.world().Find("InGameManager"), nullptr);
      EXPECT_NE(engine.world().FindObjectOfType<BattleTutorialCues>(), nullptr);
      EXPECT_EQ(screens, 1) << "one battle screen";
      for (const LogEntry& e : engine.log().Entries()) EXPECT_NE(e.level, LogLevel::Error) << e.text;
      continue;
    }
    // The log has to hold the sheet's full path and the field together. On the screen, only the
    // part from the field onwards is looked for.
    const std::string error = sheet.string() + ": " + c.error;
    EXPECT_TRUE(engine.log().Contains(LogLevel::Error, error)) << error;
    EXPECT_EQ(engine.world().Find("InGameManager"), nullptr);
    EXPECT_EQ(screens, 0);
    EXPECT_NE(Shown().find(c.error), std::string::npos) << Shown();
  }
}

// Each case breaks one rule of the format. Keys are compared with their case, so waiting for "a"
// fails though the sheet has a step "A".
TEST(TutorialSheetTest, ABrokenSheetNamesTheFileAndTheField) {
  TempFolder folder;
  const struct {
    const char* json;
    const char* expected;
  } cases[] = {
      {R"([])", "field (top level): expected an object"},
      {R"({"step": []})", "field step: unknown field (this record has steps)"},
      {R"({"steps": [{"when": "BattleRunning", "m_msg": "a"}]})", "field steps[0].key"},
      {R"({"steps": [{"key": "A", "when": "Sometime", "m_msg": "a"}]})", "field steps[0].when: unknown moment"},
      {R"({"steps": [{"key": "A", "when": "BattleRunning", "until": "!Never", "m_msg": "a"}]})",
       "field steps[0].until"},
      {R"({"steps": [{"key": "A", "when": "BattleRunning", "m_msg": "a", "m_msgPos": [0, 0]}]})",
       "field steps[0].m_msgPos: unknown field (this record has m_msg, m_msgWindowPos"},
      {R"({"steps": [{"key": "A", "when": "BattleRunning", "m_msg": "a"},
                     {"key": "A", "when": "BattleRunning", "m_msg": "b"}]})",
       "field steps[1].key: repeats the step \"A\""},
      {R"({"steps": [{"key": "A", "when": "BattleRunning", "m_msg": ""}]})", "field steps[0].m_msg"},
      {R"({"steps": [{"key": "A", "when": "BattleRunning", "after": "A", "m_msg": "a"}]})", "field steps[0].after"},
      {R"({"steps": [{"key": "A", "when": "BattleRunning", "m_msg": "a"},
                     {"key": "B", "when": "BattleRunning", "after": "a", "m_msg": "b"}]})",
       "field steps[1].after: no step of this sheet has the key \"a\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    const fs::path file = folder.path() / "Stage_09.json";
    // Opening the stream empties the file, so each case replaces the sheet of the one before.
    std::ofstream(file) << c.json;
    try {
      LoadTutorialSheet(file);
      // Reached only when the loader accepts the sheet. An exception of another type is not caught
      // here and fails the test as well.
      ADD_FAILURE() << "no error";
    } catch (const DataError& e) {
      const std::string what = e.what();
      // The message must begin with the path, hence the search pinned to position 0. The expected
      // text may stand anywhere in it, and where that text stops at the field name, the wording
      // after it is left open.
      EXPECT_EQ(what.rfind(file.string() + ": ", 0), 0u) << what;
      EXPECT_NE(what.find(c.expected), std::string::npos) << what;
    }
  }
}

}  // namespace
}  // namespace mamori

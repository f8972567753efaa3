/*
 * Builds the stage select screen in code and checks what it shows for given save data. Tests set
 * the save data first, then build the list, run a frame and read the buttons back. Two components
 * do the work: mbCheckStageClear sets up each button from the flags and rank of its stage, and
 * mbSelectLevel shows the bean count, unlocks the first stage of a fresh save and scrolls to the
 * new stage. The scroll tests record the list's position frame by frame, where 1 is the top.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIFactory.h"
#include "progress/StoreBinding.h"
#include "progress/mbCheckStageClear.h"
#include "progress/mbSelectLevel.h"
#include "progress/save.h"
#include "tests/support/TempFolder.h"

namespace mamori {
namespace {

// Both paths are registered with the same builder, so the two marks have the same name and Read
// can tell them apart by position alone.
constexpr const char* kClearMark = "Test/ClearMark";
constexpr const char* kNewMark = "Test/NewMark";
constexpr float kRow = 100;

// A stage list as the select scene has it: a scroll view whose content holds
// one button per stage, each with its parts and mbCheckStageClear.
struct StageSelectTest : ::testing::Test {
  test::TempFolder folder;
  Engine engine{EngineConfig{.seed = 1, .logEcho = false}};
  std::optional<StoreBinding> binding;
  // This and the pointers below refer to objects in the world. BuildList sets them, and DestroyAll
  // leaves them dangling until the list is built again.
  ScrollRect* scroll = nullptr;
  RectTransform* contents = nullptr;
  mbSelectLevel* select = nullptr;
  Text* beans = nullptr;
  std::string firstStage;  // the select's first stage; none by default

  void SetUp() override {
    binding.emplace(folder.path() / "PlayerPrefs.txt", &engine.log(), &engine.clock());
    for (const char* path : {kClearMark, kNewMark})
      engine.resources().Register(path, [](Engine& e, Transform* parent) {
        return e.world().Create<RectTransform>("Mark", parent);
      });
  }
  void TearDown() override {
    engine.world().DestroyAll();
    binding.reset();
  }

  // The list with `n` stages "Stage_01".. (the first-scenario entry first
  // when asked), in a view that shows about four rows.
  void BuildList(int n, bool firstScenario = false) {
    World& world = engine.world();
    // Stays open until the method returns, so it also covers the fields that are assigned after
    // each AddComponent.
    World::BuildScope scope(world);
    Canvas* canvas = ui::CreateCanvas(world, "Canvas");
    const int rows = n + (firstScenario ? 1 : 0);
    scroll = ui::CreateScrollView(world, "List", &canvas->transform(), RectDef::At({0.5f, 0.5f}, {0, 0}, {600, 400}),
                                  {600, rows * kRow});
    // The target for the last stage lies slightly below 0, the bottom of the list. An unrestricted
    // view lets the content stay there instead of pulling it back.
    scroll->movementType = ScrollRect::MovementType::Unrestricted;
    contents = scroll->content.Get();
    if (firstScenario) AddButton("Story_Opening", 0, true);
    // Stage_01 sits in row 0, or in row 1 when the first scenario takes the top row.
    for (int i = 1; i <= n; ++i) AddButton(StageName(i), i - (firstScenario ? 0 : 1), false);
    beans = ui::CreateText(world, "Beans", &canvas->transform(), RectDef::At({1, 1}, {0, 0}, {200, 50}), "?");
    select = world.Create("SelectLevel")->AddComponent<mbSelectLevel>();
    select->m_stageSelectsScrollRect = scroll;
    select->m_contents = contents;
    select->m_text_nowMame = beans;
    select->m_firstStageScene = firstStage;
  }
  static std::string StageName(int i) { return (i < 10 ? "Stage_0" : "Stage_") + std::to_string(i); }

  mbCheckStageClear* AddButton(const std::string& name, int row, bool firstScenario) {
    World& world = engine.world();
    // Rows are centred at y = -50, -150, -250 and so on, and a height of 90 leaves a gap of 10
    // between buttons.
    Button* button = ui::CreateButton(world, name, contents,
                                      RectDef::At({0.5f, 1}, {0, -kRow / 2 - row * kRow}, {500, 90}));
    Transform* t = &button->transform();
    auto* check = button->gameObject().AddComponent<mbCheckStageClear>();
    check->m_isFirstScenario = firstScenario;
    check->m_titleString = "title of " + name;
    // Takes the last two characters, so "Stage_07" gives "07". The first scenario gets "ng", which
    // does not matter because its number is hidden.
    check->m_stageNumStr = name.substr(name.size() - 2);
    // The "authored" texts differ from what the component should write, so a label it failed to
    // fill in shows up in the checks.
    check->m_titleText = ui::CreateText(world, "Title", t, RectDef::At({0.5f, 0.5f}, {0, 0}, {300, 50}), "authored");
    check->m_stageNumText = ui::CreateText(world, "Num", t, RectDef::At({0, 0.5f}, {0, 0}, {50, 50}), "authored");
    check->m_lockImg = ui::CreateImage(world, "Lock", t, RectDef::At({0, 0.5f}, {0, 0}, {50, 50}));
    check->m_rankBK = ui::CreateImage(world, "RankBK", t, RectDef::At({1, 0.5f}, {0, 0}, {80, 80}));
    // The index is part of the image name so that Read can recover which picture was chosen.
    for (size_t r = 0; r < 5; ++r) check->m_rankSprite[r] = Sprite{"rank_" + std::to_string(r) + ".svg"};
    check->m_clearTextUI = kClearMark;
    check->m_newTextUI = kNewMark;
    return check;
  }

  void Frame() {
    engine.Tick(1.0 / 60);
    EXPECT_TRUE(engine.world().Validate());
  }
  // The name must belong to a button in the current list, since the result of Find is used without
  // a check.
  GameObject& ButtonOf(const std::string& name) { return contents->Find(name)->gameObject(); }
};

// What a button shows after its first frame.
struct Shown {
  std::string title;
  bool lock, rankBK, enabled, number;
  std::optional<int> rank;  // the ClearRank picture's sprite index
  bool clearMark, newMark;
};

// Collects the visible state of one button. It also checks the place and size of the rank picture
// whenever there is one, so a failure there is reported from here and not from the calling test.
Shown Read(GameObject& button) {
  Shown s{};
  auto* check = button.GetComponent<mbCheckStageClear>();
  s.title = check->m_titleText->text;
  s.lock = check->m_lockImg->gameObject().activeSelf();
  s.rankBK = check->m_rankBK->gameObject().activeSelf();
  s.enabled = button.GetComponent<Button>()->enabled();
  s.number = check->m_stageNumText->gameObject().activeSelf() && check->m_stageNumText->text == check->m_stageNumStr;
  if (GameObject* rank = button.FindChild(mbCheckStageClear::kClearRankName)) {
    const std::string& image = rank->GetComponent<Image>()->sprite.image;
    // In "rank_3.svg" the character at index 5 is the digit, which gives rank 3.
    s.rank = image[5] - '0';
    EXPECT_EQ(rank->transform().localPosition(), glm::vec3(195, 9, 0));
    EXPECT_EQ(dynamic_cast<RectTransform&>(rank->transform()).size(), glm::vec2(80, 80));
  }
  for (Transform* child : button.transform().children()) {
    // A mark at any other position sets neither flag, so a misplaced mark reads as a missing one.
    const glm::vec3 at = child->localPosition();
    if (child->gameObject().name() != "Mark(Clone)") continue;
    if (at == glm::vec3(200, -35, 0)) s.clearMark = true;
    if (at == glm::vec3(55, 1.5f, 0)) s.newMark = true;
  }
  return s;
}

struct ButtonCase {
  const char* what;
  std::function<void()> save;
  bool firstScenario;
  Shown shown;
};

TEST_F(StageSelectTest, AButtonShowsItsStageFromTheSaveData) {
  const std::string locked = mbCheckStageClear::kLockedTitle;
  const std::string title = "title of Stage_01";
  // Returns the action that prepares a cleared stage. The inner lambda captures by value because
  // it runs after this call has returned and its parameters are gone.
  auto cleared = [](bool unlocked, ClearRank rank) {
    return [=] {
      save::Save_UnLockFlag("Stage_01", unlocked);
      save::Save_ClearFlag("Stage_01", true);
      save::Save_ClearRank("Stage_01", rank);
    };
  };
  // A stage that is cleared but locked keeps its rank picture and clear mark, while title, number,
  // button and rank background follow the lock. The two first scenario rows expect the same result
  // from different flags: its button works whatever the save data says.
  std::vector<ButtonCase> cases = {
      {"locked", [] {}, false, {locked, true, false, false, false, std::nullopt, false, false}},
      {"unlocked and new", [] { save::Save_UnLockFlag("Stage_01", true); }, false,
       {title, false, true, true, true, std::nullopt, false, true}},
      {"cleared but locked", cleared(false, ClearRank::B), false, {locked, true, false, false, false, 2, true, false}},
      {"first scenario, fresh save", [] {}, true, {"title of Story_Opening", true, true, true, false, {}, false, false}},
      {"first scenario, locked and cleared",
       [] {
         save::Save_UnLockFlag("Story_Opening", false);
         save::Save_ClearFlag("Story_Opening", true);
       },
       true, {"title of Story_Opening", true, true, true, false, {}, false, false}},
  };
  // Casting the rank to int gives its index in m_rankSprite, the same number Read takes from the
  // image name.
  for (ClearRank rank : {ClearRank::S, ClearRank::A, ClearRank::B, ClearRank::C, ClearRank::D})
    cases.push_back({"cleared", cleared(true, rank), false,
                     {title, false, true, true, true, static_cast<int>(rank), true, false}});

  for (const ButtonCase& c : cases) {
    SCOPED_TRACE(std::string(c.what) + (c.shown.rank ? " rank " + std::to_string(*c.shown.rank) : ""));
    save::DeleteAllSave();
    c.save();
    // The old list has to go before the next is built, or two canvases would stand side by side in
    // the world.
    engine.world().DestroyAll();
    BuildList(1, c.firstScenario);
    Frame();
    const Shown s = Read(ButtonOf(c.firstScenario ? "Story_Opening" : "Stage_01"));
    EXPECT_EQ(s.title, c.shown.title);
    EXPECT_EQ(s.lock, c.shown.lock) << "lock picture";
    EXPECT_EQ(s.rankBK, c.shown.rankBK) << "rank background";
    EXPECT_EQ(s.enabled, c.shown.enabled) << "button";
    EXPECT_EQ(s.number, c.shown.number) << "stage number";
    EXPECT_EQ(s.rank, c.shown.rank) << "rank picture";
    EXPECT_EQ(s.clearMark, c.shown.clearMark) << "clear mark";
    EXPECT_EQ(s.newMark, c.shown.newMark) << "new mark";
  }
}

TEST_F(StageSelectTest, TheFirstScenarioKeepsItsAuthoredNumberHiddenAndLeavesTheStagesToThemselves) {
  BuildList(2, true);
  Frame();
  auto* story = ButtonOf("Story_Opening").GetComponent<mbCheckStageClear>();
  EXPECT_FALSE(story->m_stageNumText->gameObject().activeSelf());
  EXPECT_EQ(story->m_sceneName, "Story_Opening");
  EXPECT_EQ(Read(ButtonOf("Stage_02")).title, mbCheckStageClear::kLockedTitle);
}

// The expected values fit 1 - a/n + (1 - 2a/n)/n. For stage 5 of 30 that is 0.83333 + 0.66667/30 =
// 0.85556. The middle stage gives exactly 0.5, and the last gives -1/n, just past the bottom.
TEST(NewStageScrollTarget, MatchesTheListPositionsItIsMeantFor) {
  struct Case {
    int a, n;
    float target;
  };
  for (const Case& c : {Case{5, 30, 0.85555553f}, Case{10, 30, 0.67777777f}, Case{30, 30, -1.0f / 30},
                        Case{1, 30, 0.99777776f}, Case{17, 34, 0.5f}, Case{34, 34, -1.0f / 34},
                        Case{5, 10, 0.5f}})
    EXPECT_NEAR(NewStageScrollTarget(c.a, c.n), c.target, 1e-6) << "a=" << c.a << " n=" << c.n;
}

TEST_F(StageSelectTest, AFreshSaveGetsTheFirstStageUnlockedAndStaysAtTheTop) {
  firstStage = "Stage_01";
  BuildList(30);
  Frame();
  EXPECT_TRUE(save::Load_UnLockFlag("Stage_01"));
  const Shown first = Read(ButtonOf("Stage_01"));
  EXPECT_TRUE(first.enabled);
  EXPECT_TRUE(first.newMark);
  EXPECT_FALSE(Read(ButtonOf("Stage_02")).enabled);
  // 90 frames are one and a half seconds, longer than the one second a scroll takes, so a late or
  // slow one would be seen too.
  for (int i = 0; i < 90; ++i) Frame();
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1) << "the new stage is the first one: no scroll";
  EXPECT_EQ(beans->text, "0");
}

TEST_F(StageSelectTest, TheFirstStageIsLeftLockedOnceAnyStageIsCleared) {
  // Only the debug panels lock the first stage of a save that has clears.
  save::Save_UnLockFlag("Stage_01", false);
  // The clear belongs to another stage on purpose: one clear anywhere is enough to stop the first
  // stage from being unlocked.
  save::Save_ClearFlag("Stage_03", true);
  firstStage = "Stage_01";
  BuildList(5);
  Frame();
  EXPECT_FALSE(save::Load_UnLockFlag("Stage_01"));
}

TEST_F(StageSelectTest, TheListBouncesToTheNewStageWithinOneSecondFromPositionFive) {
  struct Case {
    int newStage;
    std::optional<float> target;  // none: the list does not move
  };
  for (const Case& c : {Case{4, std::nullopt}, Case{5, NewStageScrollTarget(5, 30)},
                        Case{10, NewStageScrollTarget(10, 30)}, Case{30, NewStageScrollTarget(30, 30)}}) {
    SCOPED_TRACE("new stage at " + std::to_string(c.newStage));
    save::DeleteAllSave();
    // Unlocks stages 1 to newStage and clears all but the last of them, which leaves a single
    // stage that is unlocked and not cleared.
    for (int i = 1; i <= c.newStage; ++i) save::Save_UnLockFlag(StageName(i), true);
    for (int i = 1; i < c.newStage; ++i) save::Save_ClearFlag(StageName(i), true);
    save::IncrementMame(1234);
    engine.world().DestroyAll();
    BuildList(30);
    Frame();
    EXPECT_EQ(beans->text, "1234");
    std::vector<float> seen;
    // 60 frames of 1/60 s make up the second the scroll may take. The frame before this loop is
    // not recorded.
    for (int i = 0; i < 60; ++i) {
      Frame();
      seen.push_back(scroll->verticalNormalizedPosition());
    }
    if (!c.target) {
      for (float v : seen) EXPECT_FLOAT_EQ(v, 1);
      continue;
    }
    EXPECT_NEAR(seen.back(), *c.target, 1e-3) << "there after one second of game time";
    // Out-bounce: it touches the target before the end and comes back up from it.
    bool rebounded = false;
    // The position falls from 1 towards the target, so a rise right after a frame within 0.02 of
    // it is the rebound. The 1e-4 keeps rounding noise from counting as one.
    for (size_t i = 1; i + 1 < seen.size(); ++i)
      if (std::abs(seen[i] - *c.target) < 0.02f && seen[i + 1] > seen[i] + 1e-4f) rebounded = true;
    EXPECT_TRUE(rebounded);
    // The bounce stays on the upper side of the target and must not overshoot it.
    for (float v : seen) EXPECT_GE(v, *c.target - 1e-3);
  }
}

TEST_F(StageSelectTest, WhenEveryUnlockedStageIsClearedTheListStays) {
  // Stages 13 to 30 remain locked and uncleared, so a locked stage must not be taken for the new
  // one.
  for (int i = 1; i <= 12; ++i) {
    save::Save_UnLockFlag(StageName(i), true);
    save::Save_ClearFlag(StageName(i), true);
  }
  BuildList(30);
  for (int i = 0; i < 70; ++i) Frame();
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1);
}

TEST_F(StageSelectTest, HiddenButtonsAreSkippedButStillCountInTheList) {
  // All six are new, so this also shows that the first visible one is chosen: taking the last, at
  // position 6, would scroll the list.
  for (int i = 1; i <= 6; ++i) save::Save_UnLockFlag(StageName(i), true);
  BuildList(30);
  ButtonOf("Stage_01").SetActive(false);
  // Stage_02 is the first visible new stage: position 2, no scroll.
  for (int i = 0; i < 70; ++i) Frame();
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1);
}

}  // namespace
}  // namespace mamori

/*
 * Tests the stage select from its data files up to the running scene. The plain tests read or
 * check lists and hints without an engine and expect errors that name the file and field. The
 * fixture tests bind the save to a temporary folder, write progress through the save functions,
 * open the scene and look at the cards or press them by pointer or by callback. The scene is
 * opened again after progress changes and its objects are looked up anew. Other menu scenes are
 * covered too, for the back key and for their art.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "content/Content.h"
#include "content/MenuScenes.h"
#include "content/SecretStageHints.h"
#include "content/StageSelectList.h"
#include "content/StageSelectScene.h"
#include "economy/mbTweet.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/DataReader.h"
#include "platform/core/Engine.h"
#include "platform/input/Pointer.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "presentation/mbAllClear.h"
#include "progress/StoreBinding.h"
#include "progress/StoryProgress.h"
#include "progress/mbCheckStageClear.h"
#include "progress/mbSelectLevel.h"
#include "progress/save.h"
#include "tests/support/TempFolder.h"

namespace mamori {
namespace {
namespace fs = std::filesystem;

const fs::path kContent = fs::path(MAMORI_SOURCE_DIR) / "content";

struct StageSelectSceneTest : ::testing::Test {
  // The menus play music: measured, not heard, so that no sound output is needed (none under node).
  AudioSystem::SilentScope silent;  // before the engine
  // Declared before the engine and the binding, so the folder with the save file is removed after
  // both are gone.
  test::TempFolder folder;
  Engine engine{EngineConfig{.seed = 1, .logEcho = false}};
  // Optional so that SetUp can build it once the engine's log and clock exist, and TearDown can
  // end it at a chosen moment.
  std::optional<StoreBinding> binding;

  void SetUp() override {
    binding.emplace(folder.path() / "PlayerPrefs.txt", &engine.log(), &engine.clock());
    RegisterContent(engine, kContent);
  }
  void TearDown() override {
    // The objects go first, while the save is still bound; the binding ends before the engine
    // whose log and clock it was given.
    engine.world().DestroyAll();
    binding.reset();
  }
  // The extra frame gives the new scene one update before a test looks at it. A failed ASSERT here
  // leaves only this helper, not the test that called it.
  void Open() {
    ASSERT_TRUE(engine.scenes().LoadNow(kStageSelectScene));
    engine.Tick(1.0 / 60);
  }
  // Looked up on each call, because opening the scene again makes a new list and a pointer kept
  // from before would be stale.
  RectTransform* Contents() {
    auto* select = engine.world().FindObjectOfType<mbSelectLevel>();
    return select ? select->m_contents.Get() : nullptr;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Tick(1.0 / 60);
  }
  // A finger on the middle of what the screen shows of a UI object: down in one frame, up in the next.
  void Tap(GameObject* go) {
    // A failed ASSERT returns from Tap alone, which is why the tests wrap their calls in
    // ASSERT_NO_FATAL_FAILURE.
    ASSERT_NE(go, nullptr);
    // The object must have a RectTransform, otherwise the cast throws. Bounds at (100, 200) with a
    // size of 300 by 80 are tapped at (250, 240).
    const Rect r = dynamic_cast<RectTransform&>(go->transform()).screenBounds();
    const glm::vec2 at{r.x + r.w / 2, r.y + r.h / 2};
    Pointer& pointer = engine.Service<Pointer>();
    // A new input frame is begun before the press, before the release and once more at the end, so
    // that neither is still reported as new in a later frame.
    pointer.BeginFrame();
    pointer.Press(at);
    Frames(1);
    pointer.BeginFrame();
    pointer.Release(at);
    Frames(1);
    pointer.BeginFrame();
  }
  // Frames until the scene is the one named, at most three seconds.
  bool ReachScene(const std::string& name) {
    // Returns at once, without a frame, when the scene is already the active one.
    for (int i = 0; i < 180 && engine.scenes().ActiveSceneName() != name; ++i) Frames(1);
    return engine.scenes().ActiveSceneName() == name;
  }
  // An entry of the save file as it is on disk, in its text form; "" when absent.
  std::string SavedEntry(const std::string& key) {
    std::ifstream in(folder.path() / "PlayerPrefs.txt");
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // For "Story_05_seen" the head is 16 characters long and the value runs from there to the next
    // " : ". For the last entry none follows, and substr then takes the rest of the text. The key
    // is searched as plain text, so pass it whole: the tail of a longer key would match too.
    const std::string head = key + " : ";
    const size_t at = text.find(head);
    if (at == std::string::npos) return "";
    const size_t end = text.find(" : ", at + head.size());
    return text.substr(at + head.size(), end - at - head.size());
  }
  // Includes the last stage, with a zero before single digits: 9 gives "Stage_09", 10 gives
  // "Stage_10". The stage after it stays as it was; a test that needs it open unlocks it itself.
  void ClearStagesUpTo(int last) {
    for (int i = 1; i <= last; ++i) {
      const std::string stage = std::string(i < 10 ? "Stage_0" : "Stage_") + std::to_string(i);
      save::Save_UnLockFlag(stage, true);
      save::Save_ClearFlag(stage, true);
    }
  }
};

TEST(ShippedStageSelectList, ListsTheCampaignTopToBottomWithTheSecretStages) {
  const StageSelectList list = LoadStageSelectList(kContent / kStageSelectFile);
  ASSERT_FALSE(list.entries.empty());
  EXPECT_TRUE(list.entries.front().m_isFirstScenario) << "room for the first story at the top";
  EXPECT_EQ(list.firstStage, "Stage_01");
  // Collects the numbered stages in file order; stories and the secret stages, which have "EX" in
  // their name, are left out. The count is asserted before the loop indexes into the list.
  std::vector<std::string> stages;
  for (const StageSelectEntry& e : list.entries)
    if (e.name.rfind("Stage_", 0) == 0 && e.name.find("EX") == std::string::npos) stages.push_back(e.name);
  ASSERT_EQ(stages.size(), 30u);
  for (int i = 1; i <= 30; ++i) EXPECT_EQ(stages[i - 1], (i < 10 ? "Stage_0" : "Stage_") + std::to_string(i));
  for (const char* secret : {"Stage_EX1", "Stage_EX2", "Stage_EX3"})
    EXPECT_TRUE(std::any_of(list.entries.begin(), list.entries.end(), [&](auto& e) { return e.name == secret; }))
        << secret;
}

TEST(StageSelectListFile, ABrokenListNamesTheFileAndTheField) {
  test::TempFolder folder;
  const fs::path file = folder.path() / "stage_select.json";
  struct Case {
    const char* json;
    const char* field;
  };
  // Each case breaks one thing. The field is searched as the beginning of what the message names,
  // so "stages" would also match an error about one of its entries. Indices count from zero, and
  // of two equal names the second is blamed: "stages[1].name".
  for (const Case& c : {
           Case{R"({"stages": [{"name": "Stage_01", "m_titleString": "a", "m_stageNumStr": "1"}]})", "firstStage"},
           Case{R"({"firstStage": "Stage_01", "stages": []})", "stages"},
           Case{R"({"firstStage": "Stage_01", "stages": [{"name": "Stage_01", "m_stageNumStr": "1"}]})",
                "stages[0].m_titleString"},
           Case{R"({"firstStage": "Stage_01", "stages": [{"name": "Stage_01", "m_titleString": "a"}]})",
                "stages[0].m_stageNumStr"},
           Case{R"({"firstStage": "Stage_01", "stages": [{"name": "Stage_01", "m_titleString": "a", "m_stageNumStr": "1"},
                   {"name": "Stage_01", "m_titleString": "b", "m_stageNumStr": "2"}]})",
                "stages[1].name"},
           Case{R"({"firstStage": "Stage_09", "stages": [{"name": "Stage_01", "m_titleString": "a", "m_stageNumStr": "1"}]})",
                "firstStage"},
           Case{R"({"firstStage": "Stage_01", "stages": [{"name": "Stage_01", "m_titleString": "a", "m_stageNumStr": "1",
                   "m_isFirstScenaro": true}]})",
                "stages[0].m_isFirstScenaro: unknown field"},
       }) {
    SCOPED_TRACE(c.json);
    test::WriteBytes(file, c.json);
    try {
      LoadStageSelectList(file);
      // Reached only when the list was accepted. ADD_FAILURE does not throw, so the loop goes on
      // to the next case.
      ADD_FAILURE() << "accepted";
    } catch (const DataError& error) {
      const std::string what = error.what();
      EXPECT_NE(what.find(file.string() + ": field " + c.field), std::string::npos) << what;
    }
  }
}

// A card for a scene that is not there showed locked for ever, and the stage
// it took the place of could not be reached.
TEST(StageSelectListFile, AnEntryNamingNoSceneOfTheGameIsRefused) {
  StageSelectList list;
  list.firstStage = "Stage_01";
  list.entries = {{"Story_Opening", "a", "", true}, {"Stage_01", "b", "1"}, {"Stage_99", "c", "2"},
                  {"../../etc/passwd", "d", "3"}};
  const std::set<std::string> scenes = {"Stage_01"};
  // Stands in for the game's own scene lookup and knows Stage_01 alone.
  const auto exists = [&](const std::string& name) { return scenes.count(name) > 0; };
  try {
    CheckListedScenes(list, "stage_select.json", exists);
    ADD_FAILURE() << "accepted";
  } catch (const DataError& error) {
    // The message names the first offender. Story_Opening at index 0 is no known scene either, but
    // it is marked as the first scenario and passes; Stage_99 at index 2 is reported before the
    // path behind it.
    EXPECT_STREQ(error.what(), "stage_select.json: field stages[2].name: \"Stage_99\" is not a scene of the game");
  }
  // Without Stage_99 the path moves up to index 2 and has to be refused on its own account. Once
  // it is dropped too, the list must pass.
  list.entries.erase(list.entries.begin() + 2);
  EXPECT_THROW(CheckListedScenes(list, "stage_select.json", exists), DataError) << "a path is no scene either";
  list.entries.pop_back();
  EXPECT_NO_THROW(CheckListedScenes(list, "stage_select.json", exists)) << "the first story may come later";
}

TEST(SecretStageHintText, SaysTheParentsNumberAndTheRank) {
  const struct {
    const char* number;
    SecretStage::NeedClearRank rank;
    const char* text;
  } cases[] = {{"10", SecretStage::NeedClearRank::S, "ヒント: ステージ10をランクSでクリア"},
               {"20", SecretStage::NeedClearRank::A, "ヒント: ステージ20をランクAでクリア"},
               {"30", SecretStage::NeedClearRank::B, "ヒント: ステージ30をランクBでクリア"}};
  for (const auto& c : cases) EXPECT_EQ(SecretStageHintText(c.number, c.rank), c.text);
}

// The hint comes from the parent's record, whichever stage and rank it names.
TEST(SecretStageHintsFromFiles, EachSecretStageGetsItsParentAndItsParentsCondition) {
  test::TempFolder stages;
  auto write = [&](const std::string& name, const std::string& body) {
    std::ofstream(stages.path() / (name + ".json")) << body;
  };
  // Stage_A opens Stage_X at rank C, Stage_B names no stage to open, and Stage_X has no such
  // record at all, so one hint comes out, filed under Stage_X.
  write("Stage_A", R"({"m_secretStage": {"m_unlockStageName": "Stage_X", "m_needClearRank": "C"}})");
  write("Stage_B", R"({"m_secretStage": {"m_unlockStageName": "", "m_needClearRank": "S"}})");
  write("Stage_X", "{}");
  StageSelectList list;
  list.firstStage = "Stage_A";
  // The number in the hint comes from the parent's entry here, "7" for Stage_A, while the rank
  // comes from the parent's file.
  list.entries = {{"Stage_A", "a", "7", false}, {"Stage_X", "x", "EX", false}, {"Stage_B", "b", "8", false}};
  const std::map<std::string, SecretStageHint> hints = SecretStageHints(list, stages.path());
  ASSERT_EQ(hints.size(), 1u);
  ASSERT_TRUE(hints.count("Stage_X"));
  EXPECT_EQ(hints.at("Stage_X").parentStage, "Stage_A");
  EXPECT_EQ(hints.at("Stage_X").text, "ヒント: ステージ7をランクCでクリア");
}

// A locked secret card says how to open it once its parent is cleared, and not before or after.
TEST_F(StageSelectSceneTest, ALockedSecretCardShowsItsHintOnceItsParentIsCleared) {
  const struct {
    const char* name;
    bool parentCleared, secretUnlocked, hintShown;
  } cases[] = {{"parent not cleared", false, false, false},
               {"parent cleared", true, false, true},
               {"secret open", true, true, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // All cases run in one fixture, so the progress written by the case before has to be wiped
    // first.
    save::DeleteAllSave();
    for (int i = 1; i <= 10; ++i) {
      const std::string stage = std::string(i < 10 ? "Stage_0" : "Stage_") + std::to_string(i);
      save::Save_UnLockFlag(stage, true);
      // Stages 1 to 9 are cleared in all cases. Stage_10, the parent of Stage_EX1, is unlocked
      // each time but cleared only when the case says so.
      save::Save_ClearFlag(stage, i < 10 || c.parentCleared);
    }
    save::Save_UnLockFlag("Stage_EX1", c.secretUnlocked);
    Open();
    Transform* hintAt = Contents()->Find("Stage_EX1")->Find("Hint");
    ASSERT_NE(hintAt, nullptr);
    GameObject* hint = &hintAt->gameObject();
    // The hint object exists on the secret card in all three cases; what changes is whether it is
    // active.
    EXPECT_EQ(hint->activeSelf(), c.hintShown);
    if (c.hintShown) {
      EXPECT_EQ(hint->GetComponent<Text>()->text, "ヒント: ステージ10をランクSでクリア");
    }
    // Only secret stages carry one.
    EXPECT_EQ(Contents()->Find("Stage_11")->Find("Hint"), nullptr);
  }
}

// A story scene played is kept in the save, and from then on a card right
// after its stage plays it again and comes back to the stage select.
TEST_F(StageSelectSceneTest, APlayedStoryGetsACardAfterItsStageThatPlaysItAgainAndComesBack) {
  // The state right after clearing Stage_05, with Stage_06 newly open.
  ClearStagesUpTo(5);
  save::Save_UnLockFlag("Stage_06", true);
  Open();
  EXPECT_EQ(Contents()->Find("Story_05"), nullptr) << "not played yet";

  ASSERT_TRUE(engine.scenes().LoadNow("Story_05"));  // as Stage_05's clear leads there
  Frames(1);
  EXPECT_TRUE(StoryProgress::IsSeen("Story_05"));
  // Read from the file itself, since the check above could pass on a value still held in memory.
  EXPECT_EQ(SavedEntry("Story_05_seen"), "True") << "written at once";

  Open();
  Transform* card = Contents()->Find("Story_05");
  ASSERT_NE(card, nullptr);
  // The sibling index is the place in the list, so this asks for the spot directly below Stage_05.
  EXPECT_EQ(card->GetSiblingIndex(), Contents()->Find("Stage_05")->GetSiblingIndex() + 1);
  EXPECT_EQ(Contents()->Find("Story_10"), nullptr);
  Frames(90);  // the list has scrolled to the new stage, beside the card
  ASSERT_NO_FATAL_FAILURE(Tap(&card->gameObject()));
  ASSERT_TRUE(ReachScene("Story_05"));
  Frames(10);
  ASSERT_NO_FATAL_FAILURE(Tap(engine.world().Find("SkipButton")));
  EXPECT_TRUE(ReachScene(kStageSelectScene));
}

// The opening goes on to the first stage the first time; watched again from its card, it comes back.
TEST_F(StageSelectSceneTest, TheOpeningWatchedAgainFromItsCardComesBackToTheStageSelect) {
  // The order of the two passes matters: playing the story in the first leaves it marked as seen,
  // so the unseen case has to come first. Marking it again in the second states what that pass
  // depends on.
  for (bool seen : {false, true}) {
    SCOPED_TRACE(seen ? "seen" : "first time");
    if (seen) StoryProgress::MarkSeen("Story_Opening");
    Open();
    Frames(60);
    ASSERT_NO_FATAL_FAILURE(Tap(&Contents()->Find("Story_Opening")->gameObject()));
    ASSERT_TRUE(ReachScene("Story_Opening"));
    EXPECT_TRUE(StoryProgress::IsSeen("Story_Opening"));
    Frames(10);
    ASSERT_NO_FATAL_FAILURE(Tap(engine.world().Find("SkipButton")));
    EXPECT_TRUE(ReachScene(seen ? kStageSelectScene : "Stage_01"));
  }
}

TEST_F(StageSelectSceneTest, ButtonsAreNamedAfterTheirStagesInListOrderAndAFreshSaveCanPlayTheFirst) {
  Open();
  RectTransform* contents = Contents();
  ASSERT_NE(contents, nullptr);
  const StageSelectList list = LoadStageSelectList(kContent / kStageSelectFile);
  // The counts are equal because the save is fresh: cards for played stories come on top of the
  // entries in the file.
  ASSERT_EQ(contents->childCount(), list.entries.size());
  for (size_t i = 0; i < list.entries.size(); ++i)
    EXPECT_EQ(contents->GetChild(i)->gameObject().name(), list.entries[i].name);
  EXPECT_TRUE(save::Load_UnLockFlag("Stage_01"));
  // A locked stage keeps its card; it is the button component that is disabled.
  EXPECT_TRUE(contents->Find("Stage_01")->gameObject().GetComponent<Button>()->enabled());
  EXPECT_FALSE(contents->Find("Stage_02")->gameObject().GetComponent<Button>()->enabled());
  EXPECT_FALSE(contents->Find("Stage_EX1")->gameObject().GetComponent<Button>()->enabled());
  // Every card opens a scene of the game.
  for (const StageSelectEntry& e : list.entries)
    if (!e.m_isFirstScenario) {
      EXPECT_TRUE(engine.scenes().Has(e.name)) << e.name;
    }
  EXPECT_EQ(engine.log().Count(LogLevel::Error), 0);
}

// The cards scroll under the frame's rim: every one is cut inside it, and the
// list is long enough that some card is cut.
TEST_F(StageSelectSceneTest, TheCardsAreCutInsideTheFramesRim) {
  Open();
  GameObject* frame = engine.world().Find("StageListFrame");
  ASSERT_NE(frame, nullptr);
  const Rect f = dynamic_cast<RectTransform&>(frame->transform()).screenBounds();
  constexpr float kRim = 20;  // pixels of the frame's border at 1920 x 1080
  int cards = 0;
  bool cut = false;
  for (const DrawCommand& c : engine.Service<RenderSystem>().Build().commands()) {
    if (c.image != "art/ui/stage_card.svg") continue;
    ++cards;
    // Asserted before the clip rectangle is read, as its values would mean nothing for a command
    // that is not clipped.
    ASSERT_TRUE(c.clipped);
    // The clip must lie inside the rim on all four sides: with the frame's left edge at 100 it may
    // not begin before 120.
    EXPECT_GE(c.clip.x, f.x + kRim);
    EXPECT_GE(c.clip.y, f.y + kRim);
    EXPECT_LE(c.clip.xMax(), f.xMax() - kRim);
    EXPECT_LE(c.clip.yMax(), f.yMax() - kRim);
    cut = cut || c.corners[2].y > c.clip.yMax();
  }
  // Keeps the test from passing on nothing: if no draw command used the card picture, none of the
  // checks in the loop would have run.
  EXPECT_GT(cards, 3);
  EXPECT_TRUE(cut);
}

// The opening's entry stands at the top, open whatever the save says, and opens its story.
TEST_F(StageSelectSceneTest, TheFirstScenarioEntryOpensTheOpeningStory) {
  Open();
  GameObject& story = Contents()->Find("Story_Opening")->gameObject();
  EXPECT_TRUE(story.activeSelf());
  EXPECT_EQ(story.transform().GetSiblingIndex(), 0u);
  // The callback is invoked directly, without the pointer, so the test does not depend on where
  // the card lies on the screen.
  story.GetComponent<Button>()->onClick.Invoke();
  // The change of scene may take some frames, so up to 30 are run, half a second, stopping as soon
  // as the story is active.
  for (int i = 0; i < 30 && engine.scenes().ActiveSceneName() != "Story_Opening"; ++i) engine.Tick(1.0 / 60);
  EXPECT_EQ(engine.scenes().ActiveSceneName(), "Story_Opening");
}

TEST_F(StageSelectSceneTest, AStageButtonOpensItsStage) {
  Open();
  Button* button = Contents()->Find("Stage_01")->gameObject().GetComponent<Button>();
  button->onClick.Invoke();
  for (int i = 0; i < 30 && engine.scenes().ActiveSceneName() != "Stage_01"; ++i) engine.Tick(1.0 / 60);
  EXPECT_EQ(engine.scenes().ActiveSceneName(), "Stage_01");
}

// Beside the list: the level-up room and the farm open by their names; the share button shares.
TEST_F(StageSelectSceneTest, TheRoomAndFarmButtonsOpenTheirScenesAndShareIsThere) {
  // The buttons bear the names of the scenes they open, so one string serves both to find the
  // button and to check where it leads.
  for (const char* scene : {"LevelUpRoom", "MameFarm"}) {
    SCOPED_TRACE(scene);
    // Opened anew on each pass, because the pass before ended in another scene.
    Open();
    GameObject* button = engine.world().Find(scene);
    ASSERT_NE(button, nullptr);
    button->GetComponent<Button>()->onClick.Invoke();
    for (int i = 0; i < 60 && engine.scenes().ActiveSceneName() != scene; ++i) engine.Tick(1.0 / 60);
    EXPECT_EQ(engine.scenes().ActiveSceneName(), scene);
  }
  Open();
  GameObject* share = engine.world().Find("Share");
  ASSERT_NE(share, nullptr);
  EXPECT_NE(share->GetComponent<mbTweet>(), nullptr);
}

// The back key (Escape) closes the settings and the farm's dialog, and leaves a menu for the stage select.
TEST_F(StageSelectSceneTest, BackClosesTheOpenPanelElseLeavesTheMenuForTheStageSelect) {
  // Sends one press of the back key and begins a new input frame after the tick, so that the press
  // is not seen twice.
  auto back = [&] {
    Pointer& pointer = engine.Service<Pointer>();
    pointer.BeginFrame();
    pointer.PressBack();
    engine.Tick(1.0 / 60);
    pointer.BeginFrame();
  };
  // A panel that is gone and one that is merely inactive both count as not shown, so the check
  // holds whichever way a panel is closed.
  auto shown = [&](const char* name) {
    GameObject* go = engine.world().Find(name);
    return go && go->activeInHierarchy();
  };
  // The opener and the panel go together: either both are set or both are null.
  struct Case {
    const char* scene;
    const char* opener;  // a button that opens a panel first, or null
    const char* panel;
    bool leaves;  // a second press goes to the stage select
  };
  for (const Case& c : {Case{kStageSelectScene, "Settings", "Canvas_Option(Clone)", false},
                        Case{kTitleScene, "Settings", "Canvas_Option(Clone)", false},
                        Case{"LevelUpRoom", nullptr, nullptr, true},
                        Case{"MameFarm", "ShowMameDialog", "PlantDialog", true}}) {
    SCOPED_TRACE(std::string(c.scene) + " " + (c.opener ? c.opener : ""));
    ASSERT_TRUE(engine.scenes().LoadNow(c.scene));
    engine.Tick(1.0 / 60);
    if (c.opener) {
      GameObject* opener = engine.world().Find(c.opener);
      ASSERT_NE(opener, nullptr);
      opener->GetComponent<Button>()->onClick.Invoke();
      engine.Tick(1.0 / 60);
      ASSERT_TRUE(shown(c.panel));
      back();
      EXPECT_FALSE(shown(c.panel));
      // Waits a whole second, so that a change of scene wrongly started by the same press would
      // have time to show.
      for (int i = 0; i < 60; ++i) engine.Tick(1.0 / 60);
      EXPECT_EQ(engine.scenes().ActiveSceneName(), c.scene) << "one press closes the panel only";
    }
    // The stage select and the title stop here. For the room, which has no panel to open first,
    // the press below is the first one.
    if (!c.leaves) continue;
    back();
    for (int i = 0; i < 60 && engine.scenes().ActiveSceneName() != kStageSelectScene; ++i) engine.Tick(1.0 / 60);
    EXPECT_EQ(engine.scenes().ActiveSceneName(), kStageSelectScene);
  }
}

TEST_F(StageSelectSceneTest, TheBannerShowsAfterTheLastStage) {
  // Looks the banner up on each call, since the second Open replaces the objects of the first.
  auto banner = [this] { return engine.world().FindObjectOfType<mbAllClear>()->m_clearImage.Get(); };
  Open();
  EXPECT_EQ(banner()->name(), "AllClearBanner");
  EXPECT_FALSE(banner()->activeSelf());
  save::Save_AllClear();
  Open();
  EXPECT_TRUE(banner()->activeSelf());
}

TEST_F(StageSelectSceneTest, ABrokenListIsShownAsAnErrorNamingTheFile) {
  // A second engine is needed because the fixture's own already has the shipped content
  // registered. The folder is declared before it and so outlives it.
  test::TempFolder content;
  fs::create_directories(content.path() / "data");
  // Well-formed JSON with a number where the list belongs, so the error must come from checking
  // the field and not from parsing.
  test::WriteBytes(content.path() / kStageSelectFile, R"({"firstStage": "Stage_01", "stages": 3})");
  Engine other{EngineConfig{.seed = 1, .logEcho = false}};
  RegisterContent(other, content.path());
  // Drops whatever registering this nearly empty folder may have logged, so the error found below
  // comes from loading the scene.
  other.log().Clear();
  // Loading still succeeds: a broken list leads to a scene that shows the error, not to a refused
  // load.
  ASSERT_TRUE(other.scenes().LoadNow(kStageSelectScene));
  EXPECT_TRUE(other.log().Contains(LogLevel::Error, (content.path() / kStageSelectFile).string() + ": field stages"));
  EXPECT_NE(other.world().Find("Error"), nullptr);
  // TearDown clears the fixture's engine only, so this one is cleared by hand.
  other.world().DestroyAll();
}

TEST_F(StageSelectSceneTest, MenuScenesBuildWithoutErrorsAndTheirArtExists) {
  // Clears with every rank, so that every rank picture and mark is made.
  for (int i = 1; i <= 5; ++i) {
    const std::string stage = "Stage_0" + std::to_string(i);
    save::Save_UnLockFlag(stage, true);
    save::Save_ClearFlag(stage, true);
    // Stage_01 gets the rank with value 0 and Stage_05 the one with value 4.
    save::Save_ClearRank(stage, static_cast<ClearRank>(i - 1));
  }
  save::Save_UnLockFlag("Stage_06", true);
  for (const char* scene : {"00_Title", "01_SelectLevel", "09_GameOver", "Stage_01"}) {
    SCOPED_TRACE(scene);
    // Cleared for each scene, so that the error count belongs to the scene named in the trace.
    engine.log().Clear();
    ASSERT_TRUE(engine.scenes().LoadNow(scene));
    for (int i = 0; i < 5; ++i) engine.Tick(1.0 / 60);
    EXPECT_EQ(engine.log().Count(LogLevel::Error), 0);
    for (GameObject* go : engine.world().AllObjects())
      if (const Image* image = go->GetComponent<Image>(); image && !image->sprite.empty()) {
        // Sprite paths are relative to the content folder. Images without a sprite have been
        // skipped, as they name no file.
        EXPECT_TRUE(fs::is_regular_file(kContent / image->sprite.image.str())) << go->name() << ": " << image->sprite.image;
      }
    const std::string name = scene;
    if (name == "00_Title" || name == "01_SelectLevel") {
      EXPECT_NE(engine.world().Find("Settings"), nullptr) << "settings reachable";
    }
  }
}

}  // namespace
}  // namespace mamori

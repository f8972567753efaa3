// The shipped story scenes: every sheet loads against the game's own scenes,
// backgrounds and characters; each leads where the campaign needs; a page is
// played through taps on the screen; a broken sheet shows its error and the
// way back to the stage select.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>

#include "content/Content.h"
#include "content/StoryScene.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/backend/HeadlessBackend.h"
#include "platform/render/RenderSystem.h"
#include "platform/input/Pointer.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SkeletonGraphic.h"
#include "platform/ui/Text.h"
#include "progress/mbSceneMover.h"
#include "story/StorySceneNames.h"
#include "story/TwoDdemoSheetLoader.h"
#include "story/mb2dDemoManager.h"
#include "tests/support/TempFolder.h"

namespace mamori {
namespace {
namespace fs = std::filesystem;
// Built on the MAMORI_SOURCE_DIR macro, so the tests find the content whatever directory they are
// run from.
const fs::path kContent = fs::path(MAMORI_SOURCE_DIR) / "content";

// Sheets of the tests' own (the cat only) played by the game's builder, the
// shipped sheets left to the first test.
constexpr const char* kOpening = R"({"m_nextScene": "Stage_01", "m_sections": [
  {"m_talkChara": "ナレーション", "m_message": "ここは、まもり町。", "m_BG": "Story/BG/TownDay",
   "m_sound": {"m_bgm": "sounds/bgm_story.ogg"}},
  {"m_talkChara": "ぽぷりん", "m_message": "にゃ！",
   "m_showChara": [{"m_chara": "Story/Chara/Friend001", "m_pos": "Left", "m_spineSkin": "happy", "m_spineAnim": "talk"},
                   {"m_chara": "Story/Chara/Friend001", "m_pos": "Right", "m_isFlip": true}]},
  {"m_talkChara": "ぽぷりん", "m_message": "びっくり！", "m_BG": "Story/BG/Ship",
   "m_showChara": [{"m_chara": "Story/Chara/Friend001", "m_spineSkin": "surprised", "m_isAnim": true}]},
  {"m_talkChara": "一行", "m_message": "おしまい。"}]})";
constexpr const char* kEnding = R"({"m_nextScene": "01_SelectLevel", "m_sections": [
  {"m_talkChara": "ナレーション", "m_message": "めでたし。", "m_BG": "Story/BG/TownDusk",
   "m_sound": {"m_bgm": "sounds/bgm_ending.ogg"}},
  {"m_talkChara": "ぽぷりん", "m_message": "またね！", "m_showChara": [{"m_chara": "Story/Chara/Friend001"}]}]})";

// Member order matters here: the silent scope and the folder are built before the engine and, as
// members go in reverse order, outlive it.
struct StoryScenesTest : ::testing::Test {
  AudioSystem::SilentScope silent;  // before the engine
  test::TempFolder folder;
  Engine engine{EngineConfig{.seed = 1, .logEcho = false}};
  // Registers all the game's content, the shipped story scenes with it. UseTestSheets registers
  // the story scenes again from the test's folder.
  void SetUp() override { RegisterContent(engine, kContent); }
  // The tests' own sheets in place of the shipped ones.
  void UseTestSheets() {
    // The unnamed stream closes at the end of its statement, so the sheet is fully on disk before
    // the scenes are registered or loaded.
    std::ofstream(folder.path() / "Story_Opening.json") << kOpening;
    std::ofstream(folder.path() / "Story_Ending.json") << kEnding;
    RegisterStoryScenes(engine, kContent, folder.path());
  }
  // Runs before the fixture's members are destroyed, so the objects go while the engine and its
  // services are still there.
  void TearDown() override { engine.world().DestroyAll(); }

  // Steps simulated time, not the clock: 60 frames are one second of game time however fast the
  // test runs.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Tick(1.0 / 60);
  }
  // The press and the release each get their own input frame and tick, so the UI meets them one
  // after the other. Frames doesn't call BeginFrame, so the closing call is what keeps later ticks
  // out of the input frame that held the release.
  void TapAt(glm::vec2 at) {
    Pointer& pointer = engine.Service<Pointer>();
    pointer.BeginFrame();
    pointer.Press(at);
    Frames(1);
    pointer.BeginFrame();
    pointer.Release(at);
    Frames(1);
    pointer.BeginFrame();
  }
  // Finds the object by name but taps the screen at its centre, so whatever lies on top there
  // takes the tap. A failed assertion leaves only this helper; callers wrap it in
  // ASSERT_NO_FATAL_FAILURE to stop as well.
  void Tap(const std::string& name) {
    GameObject* go = engine.world().Find(name);
    ASSERT_NE(go, nullptr) << name;
    // Only objects laid out as UI have a RectTransform; for a plain transform the cast gives null
    // and the next assertion names the object.
    auto* rt = dynamic_cast<RectTransform*>(&go->transform());
    ASSERT_NE(rt, nullptr) << name;
    const Rect r = rt->screenBounds();
    TapAt({r.x + r.w / 2, r.y + r.h / 2});
  }
  mb2dDemoManager* Player() { return engine.world().FindObjectOfType<mb2dDemoManager>(); }
  // Counts from 1 and gives -1 when the limit runs out, so callers check for more than 0. It ticks
  // before it looks, so a scene that is already active still costs one frame. The default 200
  // frames are about 3.3 seconds.
  int FramesUntilScene(const std::string& name, int limit = 200) {
    for (int i = 1; i <= limit; ++i) {
      Frames(1);
      if (engine.scenes().ActiveSceneName() == name) return i;
    }
    return -1;
  }
};

// The one test of the shipped sheets: it fails, naming the file and the
// field, while a skeleton a sheet shows is not in content/data/skeletons.
TEST_F(StoryScenesTest, EveryStoryFileLoadsAndLeadsToAScene) {
  // The catalog is made from the engine, so it relies on SetUp having registered the content
  // first.
  const StoryCatalog catalog = MakeStoryCatalog(engine, kContent);
  std::set<std::string> files;
  for (const auto& entry : fs::directory_iterator(kContent / kStoryDataFolder))
    if (entry.path().extension() == ".json") files.insert(entry.path().stem().string());
  const std::vector<std::string> names = StorySceneNames();
  // Compared as sets, so order doesn't matter, while a stray sheet and a missing one both fail.
  EXPECT_EQ(files, std::set<std::string>(names.begin(), names.end())) << "one sheet per story scene, no other";
  EXPECT_GE(names.size(), 8u - 1) << "the opening, the ending and at least five between";
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    TwoDdemoSheet sheet;
    try {
      // Loaded directly, apart from the scene, so that the loader's own message is reported. The
      // catch goes on to the next sheet, and one run lists all the broken ones.
      sheet = LoadTwoDdemoSheet(kContent / kStoryDataFolder / (name + ".json"), ContentFolder(kContent), catalog);
    } catch (const DataError& error) {
      ADD_FAILURE() << error.what();
      continue;
    }
    EXPECT_TRUE(engine.scenes().Has(name));
    EXPECT_TRUE(engine.scenes().Has(sheet.m_nextScene)) << sheet.m_nextScene;
    EXPECT_EQ(sheet.m_nextScene, name == kStoryOpeningScene ? "Stage_01" : "01_SelectLevel");
    // Index 0 is there: the loader refuses an empty m_sections, as BrokenStoryTest checks.
    EXPECT_FALSE(sheet.m_sections[0].m_BG.empty()) << "the first page sets the scene";
    EXPECT_FALSE(sheet.m_sections[0].m_sound.m_bgm.empty()) << "and its music";

    // The scene starts its player on the first page, the ending's with its canvas.
    engine.log().Clear();
    // The log was cleared just before, so the error and warning counts below belong to this scene
    // alone.
    ASSERT_TRUE(engine.scenes().LoadNow(name));
    Frames(2);
    mb2dDemoManager* player = Player();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->m_nowSection, 0);
    EXPECT_FALSE(player->m_talkChara->text.empty());
    // Only the ending has a canvas to show after its pages; in the other scenes the reference must
    // stay unset.
    EXPECT_EQ(player->m_canvasEnding.IsSet(), name == kStoryEndingScene);
    EXPECT_EQ(engine.log().Count(LogLevel::Error), 0);
    EXPECT_EQ(engine.log().Count(LogLevel::Warning), 0);
  }
}

// Who each speaker is on stage: every speaker that is someone has a
// character of their own, the party is all six friends together.
const std::vector<const char*> kSixFriends = {"Friend001", "Friend002", "Friend003",
                                              "Friend004", "Friend005", "Friend006"};
const struct {
  const char* speaker;
  std::vector<const char*> characters;
} kCast[] = {
    {"ぽぷりん", {"Friend001"}},
    {"ダイスケ", {"Friend002"}},
    {"メロンパン", {"Friend003"}},
    {"ハカセ", {"Friend004"}},
    {"ぴこりん", {"Friend005"}},
    {"イワオ", {"Friend006"}},
    {"ヨシエ", {"Mayor"}},
    {"異星人ミナミ", {"Boss"}},
    {"一行", kSixFriends},
};

// Every shipped page, turned by taps: a speaker who is someone stands on
// stage and is the one talking; the party's lines come from all six friends;
// a page that speaks of the six shows six.
TEST_F(StoryScenesTest, EveryPageShowsWhoSpeaksAndWhatItSpeaksOf) {
  std::set<std::string> seen;
  for (const std::string& name : StorySceneNames()) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(engine.scenes().LoadNow(name));
    Frames(2);
    mb2dDemoManager* player = Player();
    ASSERT_NE(player, nullptr);
    const auto& sections = player->m_sheet.m_sections;
    for (size_t page = 0; page < sections.size(); ++page) {
      SCOPED_TRACE(page);
      ASSERT_EQ(player->m_nowSection, static_cast<int>(page));
      // Who stands on stage, and who of them talks.
      std::multiset<std::string> onStage, talking;
      for (const auto& root : player->m_charaRoots)
        for (Transform* child : root->transform().children()) {
          if (child->gameObject().destroyPending()) continue;
          std::vector<SkeletonGraphic*> skeletons;
          child->gameObject().GetComponentsInChildren(skeletons);
          for (SkeletonGraphic* g : skeletons) {
            std::string who = g->gameObject().name();
            if (const size_t clone = who.find("(Clone)"); clone != std::string::npos) who.erase(clone);
            onStage.insert(who);
            if (g->state() && g->state()->animationName() == "talk") talking.insert(who);
          }
        }
      const std::string speaker = player->m_talkChara->text;
      seen.insert(speaker);
      for (const auto& c : kCast) {
        if (speaker != c.speaker) continue;
        const std::multiset<std::string> cast(c.characters.begin(), c.characters.end());
        for (const std::string& who : cast) EXPECT_EQ(onStage.count(who), 1u) << speaker << " as " << who;
        EXPECT_EQ(talking, cast) << speaker << " is the one who talks";
      }
      if (sections[page].m_message.find("六ひき") != std::string::npos) {
        for (const char* friendName : kSixFriends) EXPECT_EQ(onStage.count(friendName), 1u) << friendName;
      }
      if (page + 1 < sections.size()) {
        ASSERT_NO_FATAL_FAILURE(Tap("TapArea"));
        Frames(1);  // the old page's characters go, a group takes its page's face
      }
    }
  }
  // Every speaker of the sheets is in the cast or speaks as no one.
  for (const std::string& speaker : seen) {
    bool known = speaker == "ナレーション" || speaker == "XXXX";
    for (const auto& c : kCast) known = known || speaker == c.speaker;
    EXPECT_TRUE(known) << speaker << " has no character";
  }
}

TEST_F(StoryScenesTest, StagesLeadIntoTheirStoryScenes) {
  EXPECT_EQ(StorySceneAfter("Stage_05"), "Story_05");
  EXPECT_EQ(StorySceneAfter("Stage_25"), "Story_25");
  EXPECT_EQ(StorySceneAfter("Stage_30"), "Story_Ending");
  // An empty name means that no story follows the stage.
  EXPECT_EQ(StorySceneAfter("Stage_06"), "");
  int stories = 0;
  for (int stage = 1; stage <= kLastStage; ++stage) {
    char name[16];
    // The number is padded to two digits to match the scene names: 5 gives "Stage_05". That is 8
    // characters and the terminator, well within the 16.
    std::snprintf(name, sizeof name, "Stage_%02d", stage);
    const std::string story = StorySceneAfter(name);
    if (story.empty()) continue;
    ++stories;
    EXPECT_TRUE(engine.scenes().Has(story)) << story;
  }
  // The five or more between and the ending. The opening leads into Stage_01 and is not among
  // those asked for after a stage.
  EXPECT_GE(stories, 6);
}

// Walks the four-page opening: two taps reach page 2, hiding and showing the window stays there,
// and the skip leaves with page 3 unread.
TEST_F(StoryScenesTest, TapsTurnThePagesHideTheWindowAndSkipLeaves) {
  UseTestSheets();
  ASSERT_TRUE(engine.scenes().LoadNow(kStoryOpeningScene));
  Frames(2);
  mb2dDemoManager* player = Player();
  ASSERT_NE(player, nullptr);
  ASSERT_NO_FATAL_FAILURE(Tap("TapArea"));
  EXPECT_EQ(player->m_nowSection, 1);
  // The window lies over the tap area, and a tap on it must turn the page just the same.
  ASSERT_NO_FATAL_FAILURE(TapAt({960, 900}));  // on the message window
  EXPECT_EQ(player->m_nowSection, 2);
  ASSERT_NO_FATAL_FAILURE(Tap("HideWindowButton"));
  EXPECT_EQ(player->m_UI_state, mb2dDemoManager::eUI_State::HideWindow);
  EXPECT_FALSE(player->m_skipBtn->gameObject().activeInHierarchy());
  // While the window is hidden a tap only brings it back. The page must still be 2 afterwards, or
  // the player would miss a page they never saw.
  ASSERT_NO_FATAL_FAILURE(TapAt({960, 540}));
  EXPECT_EQ(player->m_UI_state, mb2dDemoManager::eUI_State::All_UI);
  EXPECT_EQ(player->m_nowSection, 2);
  ASSERT_NO_FATAL_FAILURE(Tap("SkipButton"));
  // Leaving is not immediate, so the test runs frames until the next scene is the active one.
  EXPECT_GT(FramesUntilScene("Stage_01"), 0);
}

// The hide button says what a press does: "かくす" while the window shows,
// "ひょうじ" while it is hidden, and then a press brings the window back.
TEST_F(StoryScenesTest, TheHideButtonSaysWhatAPressDoesAndBringsTheWindowBack) {
  UseTestSheets();
  ASSERT_TRUE(engine.scenes().LoadNow(kStoryOpeningScene));
  Frames(2);
  mb2dDemoManager* player = Player();
  ASSERT_NE(player, nullptr);
  GameObject* button = engine.world().Find("HideWindowButton");
  ASSERT_NE(button, nullptr);
  const Text* label = button->GetComponentInChildren<Text>();
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->text, "かくす");
  // Brought back by the button, then by a tap on the page.
  for (bool byButton : {true, false}) {
    SCOPED_TRACE(byButton);
    ASSERT_NO_FATAL_FAILURE(Tap("HideWindowButton"));
    EXPECT_FALSE(player->m_messageRoot->activeInHierarchy());
    EXPECT_TRUE(button->activeInHierarchy());
    EXPECT_EQ(label->text, "ひょうじ");
    if (byButton)
      ASSERT_NO_FATAL_FAILURE(Tap("HideWindowButton"));
    else
      ASSERT_NO_FATAL_FAILURE(TapAt({960, 540}));
    EXPECT_TRUE(player->m_messageRoot->activeInHierarchy());
    EXPECT_TRUE(player->m_skipBtn->gameObject().activeInHierarchy());
    EXPECT_EQ(player->m_UI_state, mb2dDemoManager::eUI_State::All_UI);
    EXPECT_EQ(label->text, "かくす");
    EXPECT_EQ(player->m_nowSection, 0) << "bringing the window back turns no page";
  }
}

TEST_F(StoryScenesTest, TheEndingsCanvasShowsAfterItsLastPageAndLeadsToTheStageSelect) {
  UseTestSheets();
  ASSERT_TRUE(engine.scenes().LoadNow(kStoryEndingScene));
  Frames(2);
  mb2dDemoManager* player = Player();
  ASSERT_NE(player, nullptr);
  const size_t pages = player->m_sheet.m_sections.size();
  // With the test's two pages, the first tap goes from page 0 to page 1 and the second, on the
  // last page, brings up the canvas instead of leaving.
  for (size_t i = 0; i < pages; ++i) ASSERT_NO_FATAL_FAILURE(Tap("TapArea"));
  ASSERT_TRUE(player->m_canvasEnding->activeInHierarchy());
  // The canvas's button bears the name of the scene it leads to: here the name finds an object, in
  // the next line a scene.
  ASSERT_NO_FATAL_FAILURE(Tap("01_SelectLevel"));
  EXPECT_GT(FramesUntilScene("01_SelectLevel"), 0);
}

// The characters stand where their pages say, in the faces they name.
TEST_F(StoryScenesTest, APageShowsItsCharactersWithTheirSkins) {
  UseTestSheets();
  ASSERT_TRUE(engine.scenes().LoadNow(kStoryOpeningScene));
  Frames(2);
  mb2dDemoManager* player = Player();
  ASSERT_NE(player, nullptr);
  const auto& sections = player->m_sheet.m_sections;
  for (size_t page = 0; page < sections.size(); ++page) {
    SCOPED_TRACE(page);
    std::vector<SkeletonGraphic*> shown;
    // Characters already marked for destruction can still hang under the roots until the frame
    // ends, so they are left out of the count.
    for (const auto& root : player->m_charaRoots)
      for (Transform* child : root->transform().children())
        if (!child->gameObject().destroyPending())
          if (auto* g = child->gameObject().GetComponentInChildren<SkeletonGraphic>()) shown.push_back(g);
    // For the four pages of the test sheet that is 0, 2, 1 and 0 characters.
    ASSERT_EQ(shown.size(), sections[page].m_showChara.size());
    for (const ShowChara& c : sections[page].m_showChara) {
      bool found = false;
      // Order doesn't matter, any match will do. "Story/Chara/Friend001" is looked for as
      // "Friend001(Clone)", and an empty skin or animation stands for "normal" or "idle", as with
      // the right-hand cat on page 1.
      for (SkeletonGraphic* g : shown)
        found = found || (g->gameObject().name() == c.m_chara.substr(c.m_chara.rfind('/') + 1) + "(Clone)" &&
                          g->state()->skinName() == (c.m_spineSkin.empty() ? "normal" : c.m_spineSkin) &&
                          g->state()->animationName() == (c.m_spineAnim.empty() ? "idle" : c.m_spineAnim));
      EXPECT_TRUE(found) << c.m_chara << " " << c.m_spineSkin << " " << c.m_spineAnim;
    }
    // No tap on the last page, since it would leave the scene.
    if (page + 1 < sections.size()) {
      ASSERT_NO_FATAL_FAILURE(Tap("TapArea"));
      Frames(1);  // the last page's characters go at the end of the frame
    }
  }
}

// The story scene drawn at the reference size, where screen and canvas
// units agree, with a sheet of the test's own.
struct StoryDrawingTest : ::testing::Test {
  using Rgba = HeadlessBackend::Rgba;
  AudioSystem::SilentScope silent;
  test::TempFolder folder;
  Engine engine{EngineConfig{.seed = 1, .logEcho = false}};
  std::unique_ptr<HeadlessBackend> backend;
  void SetUp() override {
    backend = std::make_unique<HeadlessBackend>(
        engine, HeadlessDef{.width = 1920, .height = 1080, .assets = {.contentDir = kContent}});
    ASSERT_EQ(backend->error(), "");
    RegisterContent(engine, kContent);
  }
  void TearDown() override {
    engine.world().DestroyAll();
    backend.reset();
  }
  void Play(const std::string& sheet) {
    std::ofstream(folder.path() / "Story_05.json") << sheet;
    RegisterStoryScenes(engine, kContent, folder.path());
    ASSERT_TRUE(engine.scenes().LoadNow("Story_05"));
    Frames(90);  // the opening fade is over and the first message shown
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      backend->BeginFrame();
      engine.Tick(1.0 / 60);
    }
    backend->Present(engine.Service<RenderSystem>().drawList());
  }
  // The backend starts each frame's pointer, so the finger acts after it.
  void TapAt(glm::vec2 at) {
    Pointer& pointer = engine.Service<Pointer>();
    backend->BeginFrame();
    pointer.Press(at);
    engine.Tick(1.0 / 60);
    backend->BeginFrame();
    pointer.Release(at);
    engine.Tick(1.0 / 60);
    Frames(1);
  }
  Rect Bounds(const std::string& name) {
    GameObject* go = engine.world().Find(name);
    auto* rt = go ? dynamic_cast<RectTransform*>(&go->transform()) : nullptr;
    EXPECT_NE(rt, nullptr) << name;
    return rt ? rt->screenBounds() : Rect{};
  }
  static int Difference(Rgba a, Rgba b) {
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
  }
};

// Nothing behind the window shows through its paper, and the two lines of a
// message stand clearly apart.
TEST_F(StoryDrawingTest, TheWindowIsOpaqueAndAMessagesLinesStandApart) {
  ASSERT_NO_FATAL_FAILURE(Play(R"({"m_nextScene": "01_SelectLevel", "m_sections": [
    {"m_talkChara": "ぽぷりん", "m_message": "まもり町のみんなで、\n町をまもろう！", "m_BG": "Story/BG/TownDay",
     "m_sound": {"m_bgm": "sounds/bgm_story.ogg"},
     "m_showChara": [{"m_chara": "Story/Chara/Friend006"}]}]})"));
  const Rect window = Bounds("MessageWindow");
  const Rect message = Bounds("Message");
  // Where the bear stands behind the window, below the message's lines.
  std::vector<glm::ivec2> behind;
  for (int x = 880; x <= 1040; x += 8)
    for (int y = static_cast<int>(window.y) + 32; y < static_cast<int>(window.y) + 66; y += 8) behind.push_back({x, y});
  auto* player = engine.world().FindObjectOfType<mb2dDemoManager>();
  ASSERT_NE(player, nullptr);
  player->m_messageRoot->SetActive(false);
  Frames(1);
  std::vector<Rgba> bare;
  for (glm::ivec2 p : behind) bare.push_back(backend->Pixel(p.x, p.y));
  player->m_messageRoot->SetActive(true);
  Frames(1);
  const Rgba paper =
      backend->Pixel(static_cast<int>(window.x + window.w / 2), static_cast<int>(window.y + window.h) - 40);
  int changed = 0;
  for (size_t i = 0; i < behind.size(); ++i) {
    const Rgba p = backend->Pixel(behind[i].x, behind[i].y);
    changed += Difference(bare[i], paper) > 24;  // the bear is there
    EXPECT_LE(Difference(p, paper), 2) << behind[i].x << "," << behind[i].y;
  }
  EXPECT_GT(changed, static_cast<int>(behind.size()) / 2) << "the points lie in front of the bear";

  // Ink rows of the message, from its top: two runs with a gap between them.
  std::vector<bool> ink;
  for (int y = static_cast<int>(message.y); y < static_cast<int>(message.y + message.h); ++y) {
    bool any = false;
    for (int x = static_cast<int>(message.x); x < static_cast<int>(message.x + 700) && !any; ++x)
      any = Difference(backend->Pixel(x, y), paper) > 96;
    ink.push_back(any);
  }
  std::vector<std::pair<int, int>> runs;  // first and last row of each line's ink
  for (int y = 0; y < static_cast<int>(ink.size()); ++y)
    if (ink[y]) {
      if (!runs.empty() && runs.back().second == y - 1)
        runs.back().second = y;
      else
        runs.push_back({y, y});
    }
  ASSERT_EQ(runs.size(), 2u);
  const float fontSize = engine.world().Find("Message")->GetComponent<Text>()->fontSize;
  EXPECT_GE(runs[1].first - runs[0].second, fontSize / 4) << "lines almost touch";
}

// With the window hidden the whole picture shows: no background has a
// straight edge across its ground where the picture would go on.
TEST_F(StoryDrawingTest, WithTheWindowHiddenEveryBackgroundRunsToItsBottom) {
  std::string pages;
  const char* const backgrounds[] = {"TownDay",     "TownDusk", "Hill",       "Ship",        "TownSaucer",
                                     "TownInvaded", "TownUfos", "HillSlimes", "TownDuskShip"};
  for (const char* bg : backgrounds)
    pages += std::string(pages.empty() ? "" : ",") + R"({"m_talkChara": "ナレーション", "m_message": "。", "m_BG": "Story/BG/)" +
             bg + R"(", "m_sound": {"m_bgm": "sounds/bgm_story.ogg"}})";
  ASSERT_NO_FATAL_FAILURE(Play(R"({"m_nextScene": "01_SelectLevel", "m_sections": [)" + pages + "]}"));
  const Rect hide = Bounds("HideWindowButton");
  auto* player = engine.world().FindObjectOfType<mb2dDemoManager>();
  ASSERT_NE(player, nullptr);
  for (const char* bg : backgrounds) {
    SCOPED_TRACE(bg);
    TapAt({hide.x + hide.w / 2, hide.y + hide.h / 2});
    Frames(1);
    ASSERT_FALSE(player->m_messageRoot->activeInHierarchy());
    // The lowest fifth: the longest run of columns where a row changes from
    // the one above and then stays as it is below (a flat edge).
    int longest = 0;
    for (int y = 1080 - 216; y < 1079; ++y) {
      int run = 0;
      for (int x = 0; x < 1920; ++x) {
        const bool edge = Difference(backend->Pixel(x, y), backend->Pixel(x, y - 1)) > 6 &&
                          Difference(backend->Pixel(x, y), backend->Pixel(x, y + 1)) <= 6;
        run = edge ? run + 1 : 0;
        longest = std::max(longest, run);
      }
    }
    EXPECT_LT(longest, 60);
    TapAt({960, 540});  // the window back
    TapAt({960, 540});  // the next page
    Frames(2);
  }
}

struct BrokenStoryTest : ::testing::Test {
  AudioSystem::SilentScope silent;
  test::TempFolder folder;
  Engine engine{EngineConfig{.seed = 1, .logEcho = false}};
  // The folder must exist before Write, as a file stream creates no directories. The scenes are
  // registered while it is still empty, so each sheet is read only when its scene loads.
  void SetUp() override {
    fs::create_directories(folder.path() / kStoryDataFolder);
    RegisterContent(engine, kContent);
    RegisterStoryScenes(engine, kContent, folder.path() / kStoryDataFolder);  // over the shipped ones
  }
  void TearDown() override { engine.world().DestroyAll(); }
  // Opening the stream truncates the file, so one test can write the same sheet again and again.
  void Write(const std::string& name, const std::string& text) {
    std::ofstream(folder.path() / kStoryDataFolder / (name + ".json")) << text;
  }
};

TEST_F(BrokenStoryTest, ABrokenSheetShowsItsErrorAndTheWayBack) {
  // Each sheet has one fault: no pages, a background that doesn't exist, a skin the character
  // doesn't have.
  const struct {
    std::string json;
    std::string field;
  } cases[] = {
      {R"({"m_nextScene": "01_SelectLevel", "m_sections": []})", "m_sections"},
      {R"({"m_nextScene": "01_SelectLevel", "m_sections": [{"m_talkChara": "一行", "m_message": "x",
          "m_BG": "Story/BG/Mars"}]})",
       "m_sections[0].m_BG"},
      {R"({"m_nextScene": "01_SelectLevel", "m_sections": [{"m_talkChara": "一行", "m_message": "x",
          "m_showChara": [{"m_chara": "Story/Chara/Friend001", "m_spineSkin": "dancing"}]}]})",
       "m_sections[0].m_showChara[0].m_spineSkin"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.field);
    Write("Story_05", c.json);
    engine.log().Clear();
    // Loading succeeds even so: the scene comes up with the message in place of the player.
    ASSERT_TRUE(engine.scenes().LoadNow("Story_05"));
    const std::string file = (folder.path() / kStoryDataFolder / "Story_05.json").string();
    // The closing colon pins the whole field, so "m_sections:" can't be met by an error in
    // "m_sections[0].m_BG".
    EXPECT_TRUE(engine.log().Contains(LogLevel::Error, file + ": field " + c.field + ":"));
    EXPECT_EQ(engine.world().FindObjectOfType<mb2dDemoManager>(), nullptr);
    GameObject* message = engine.world().Find("Message");
    ASSERT_NE(message, nullptr);
    EXPECT_NE(message->GetComponent<Text>()->text.find(file + ": field " + c.field), std::string::npos);
    GameObject* back = engine.world().Find("01_SelectLevel");
    ASSERT_NE(back, nullptr);
    back->GetComponent<Button>()->onClick.Invoke();
    // Gives the change of scene up to 60 ticks, one second, so a dead button fails the check below
    // rather than hanging the test.
    int frames = 0;
    while (engine.scenes().ActiveSceneName() != "01_SelectLevel" && frames++ < 60) engine.Tick(1.0 / 60);
    EXPECT_EQ(engine.scenes().ActiveSceneName(), "01_SelectLevel");
  }
}

// Nothing was written, so the folder holds no sheet for this scene.
TEST_F(BrokenStoryTest, AMissingSheetIsNamedToo) {
  ASSERT_TRUE(engine.scenes().LoadNow("Story_10"));
  EXPECT_TRUE(engine.log().Contains(LogLevel::Error, "Story_10.json: file not found"));
  EXPECT_NE(engine.world().Find("01_SelectLevel"), nullptr);
}

}  // namespace
}  // namespace mamori

namespace mamori {
namespace {

// For looking at the shipped stories: with MAMORI_STORY_PNG_DIR set, every
// page of every story scene is drawn once its text shows, into
// DIR/SCENE_PAGE.png (and the ending canvas as the last), and its second page
// with the window hidden into DIR/SCENE_hidden.png. Needs every
// skeleton the sheets show.
TEST(StoryPicturesTest, EveryPageDrawsIntoAPicture) {
  const char* dir = std::getenv("MAMORI_STORY_PNG_DIR");
  if (!dir) GTEST_SKIP() << "MAMORI_STORY_PNG_DIR not set";
  AudioSystem::SilentScope silent;
  Engine engine{EngineConfig{.seed = 1, .logEcho = false}};
  HeadlessBackend backend{engine, HeadlessDef{.width = 1280, .height = 720, .assets = {.contentDir = kContent}}};
  ASSERT_EQ(backend.error(), "");
  RegisterContent(engine, kContent);
  engine.Service<AudioSystem>().SetContentDir(kContent);
  auto frame = [&] {
    backend.BeginFrame();
    engine.Tick(1.0 / 60);
    backend.Present(engine.Service<RenderSystem>().drawList());
  };
  for (const std::string& name : StorySceneNames()) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(engine.scenes().LoadNow(name));
    auto* player = engine.world().FindObjectOfType<mb2dDemoManager>();
    ASSERT_NE(player, nullptr);
    const size_t pages = player->m_sheet.m_sections.size();
    for (size_t page = 0; page <= pages; ++page) {
      for (int i = 0; i < 150; ++i) frame();
      char file[64];
      std::snprintf(file, sizeof file, "/%s_%02zu.png", name.c_str(), page);
      EXPECT_EQ(backend.SavePng(std::string(dir) + file).error(), "");
      if (page == 1) {  // the picture without the window, as the hide button shows it
        player->HideMsgWindow();
        for (int i = 0; i < 2; ++i) frame();
        EXPECT_EQ(backend.SavePng(std::string(dir) + "/" + name + "_hidden.png").error(), "");
        player->IncrementSheet();  // brings the window back
      }
      player->IncrementSheet();
      if (player->isLeaving()) break;
    }
    EXPECT_EQ(engine.log().Count(LogLevel::Error), 0);
  }
}

}  // namespace
}  // namespace mamori

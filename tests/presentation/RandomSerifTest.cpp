/*
 * Checks the components that show a random icon and line, the loader for their lists, the shipped
 * lists and the all-clear banner. The display tests fill in a component inside a build scope, tick
 * so that it makes its choice, then read the widgets. The loader tests write JSON into a temporary
 * folder and look at the result or the error. The banner test opens a new store binding on the
 * same file for each visit, so a mark reaches the next visit only through that file.
 */
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

#include "platform/core/DataReader.h"
#include "platform/core/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIFactory.h"
#include "presentation/RandomTextArray.h"
#include "presentation/mbAllClear.h"
#include "presentation/mbBattleStartRandomSerif.h"
#include "presentation/mbGameOverRandomSerif.h"
#include "progress/PreferenceStore.h"
#include "progress/StoreBinding.h"
#include "progress/save.h"
#include "tests/support/TempFolder.h"

namespace mamori {
namespace {
namespace fs = std::filesystem;

RandomTextArray Lines(int n) {
  RandomTextArray lines;
  for (int i = 0; i < n; ++i)
    lines.m_texts.push_back({Sprite{"icon" + std::to_string(i) + ".svg"}, "line " + std::to_string(i)});
  return lines;
}

struct RandomSerifTest : ::testing::Test {
  Engine engine{EngineConfig{.seed = 7, .logEcho = false}};
  // Both point at the widgets of the latest Show and dangle after DestroyAll until Show sets them
  // again.
  Image* icon = nullptr;
  Text* line = nullptr;

  // T must have the three fields set below. The build scope stays open until the return, so they
  // are filled in before the component wakes.
  template <class T>
  T* Show(const RandomTextArray& lines) {
    World& world = engine.world();
    World::BuildScope scope(world);
    Canvas* canvas = ui::CreateCanvas(world, "Canvas");
    icon = ui::CreateImage(world, "Icon", &canvas->transform(), RectDef{});
    // The line is a child of the icon, so hiding the icon's object also takes the line out of the
    // active hierarchy.
    line = ui::CreateText(world, "Serif", &icon->transform(), RectDef{}, "authored");
    auto* serif = canvas->gameObject().AddComponent<T>();
    serif->m_charaSerifs = lines;
    serif->m_img_CharaIcon = icon;
    serif->m_text_serif = line;
    return serif;
  }
  void Frame() { engine.Tick(1.0 / 60); }
  void TearDown() override { engine.world().DestroyAll(); }
};

TEST_F(RandomSerifTest, EachShowingDrawsOneEntryAndIconAndLineComeFromIt) {
  std::map<std::string, int> drawn;
  for (int i = 0; i < 200; ++i) {
    Show<mbBattleStartRandomSerif>(Lines(4));
    Frame();
    ASSERT_EQ(line->text.substr(0, 5), "line ");
    EXPECT_EQ(icon->sprite.image, "icon" + line->text.substr(5) + ".svg");
    ++drawn[line->text];
    engine.world().DestroyAll();
  }
  EXPECT_EQ(drawn.size(), 4u) << "every entry comes up";
  // 200 draws over 4 entries average 50 each, so a floor of 20 allows for chance but catches a
  // badly lopsided draw.
  for (const auto& [text, count] : drawn) EXPECT_GT(count, 20) << text;
}

TEST_F(RandomSerifTest, TheDrawComesFromTheEnginesSeededSource) {
  auto firstLines = [](uint64_t seed) {
    // Each call has an engine of its own, so both runs start from the same seed with nothing drawn
    // before.
    Engine e{EngineConfig{.seed = seed, .logEcho = false}};
    std::string seen;
    for (int i = 0; i < 8; ++i) {
      Text* text = nullptr;
      {
        World::BuildScope scope(e.world());
        GameObject* go = e.world().Create("Serif");
        auto* serif = go->AddComponent<mbGameOverRandomSerif>();
        text = ui::CreateText(e.world(), "Line", &go->transform(), RectDef{}, "");
        // No icon is bound here, so the component has to manage with the line alone.
        serif->m_charaSerifs = Lines(5);
        serif->m_text_serif = text;
      }
      e.Tick(1.0 / 60);
      // The last character is the whole entry number, which holds only while the list has at most
      // ten entries. It also relies on the tick having filled the text, since back() needs a
      // character to read.
      seen += text->text.back();
      e.world().DestroyAll();
    }
    return seen;
  };
  EXPECT_EQ(firstLines(3), firstLines(3));
}

TEST_F(RandomSerifTest, AOneEntryListAlwaysShowsThatEntry) {
  for (int i = 0; i < 20; ++i) {
    Show<mbGameOverRandomSerif>(Lines(1));
    Frame();
    EXPECT_EQ(line->text, "line 0");
    EXPECT_EQ(icon->sprite.image, "icon0.svg");
    engine.world().DestroyAll();
  }
}

TEST_F(RandomSerifTest, AnEmptyListShowsNoLineAndDoesNotCrash) {
  Show<mbBattleStartRandomSerif>(Lines(0));
  Frame();
  // A second frame shows that the empty list stays harmless after the first one.
  Frame();
  EXPECT_FALSE(icon->gameObject().activeInHierarchy());
  EXPECT_FALSE(line->gameObject().activeInHierarchy());
  EXPECT_EQ(engine.log().Count(LogLevel::Error), 0);
}

struct LinesFileTest : ::testing::Test {
  test::TempFolder folder;
  // The pictures the lines name are there: a missing one is an error of its own.
  void SetUp() override {
    fs::create_directories(folder.path() / "art");
    for (const char* icon : {"a.svg", "b.svg"}) test::WriteBytes(folder.path() / "art" / icon, "<svg/>");
  }
  // Every call writes to the same path, so a later call in a test replaces the earlier text.
  fs::path Write(const std::string& text) {
    const fs::path file = folder.path() / "lines.json";
    test::WriteBytes(file, text);
    return file;
  }
};

TEST_F(LinesFileTest, ReadsIconsAndLinesInOrder) {
  // The second argument is the folder the icon paths start from. The loaded entry keeps the
  // relative path as written.
  const RandomTextArray lines = LoadRandomTextArray(
      Write(R"({"m_texts": [{"m_charaImg": "art/a.svg", "m_message": "やあ"},
                             {"m_charaImg": "art/b.svg", "m_message": "またね"}]})"),
      folder.path());
  ASSERT_EQ(lines.m_texts.size(), 2u);
  EXPECT_EQ(lines.m_texts[1].m_charaImg.image, "art/b.svg");
  EXPECT_EQ(lines.m_texts[1].m_message, "またね");
  // A list with no entries is accepted, whereas a file without m_texts is refused in the next
  // test.
  EXPECT_TRUE(LoadRandomTextArray(Write(R"({"m_texts": []})"), folder.path()).m_texts.empty());
}

TEST_F(LinesFileTest, ABrokenFileNamesTheFileAndTheField) {
  struct Case {
    const char* json;
    const char* field;
  };
  // Fields inside a record are named by their path with the index, such as m_texts[0].m_message.
  // The last record lacks m_message too, but the misspelt field is the one that must be reported.
  for (const Case& c : {Case{R"({"texts": []})", "m_texts"},
                        Case{R"({"m_texts": [{"m_charaImg": "art/a.svg"}]})", "m_texts[0].m_message"},
                        Case{R"({"m_texts": [{"m_charaImg": "../x.svg", "m_message": "a"}]})", "m_texts[0].m_charaImg"},
                        Case{R"({"m_texts": [{"m_message": "a"}]})", "m_texts[0].m_charaImg"},
                        Case{R"({"m_texts": [{"m_charaImg": "art/a.svg", "m_message": ""}]})", "m_texts[0].m_message"},
                        Case{R"({"m_texts": [{"m_charaImg": "art/a.svg", "m_mesage": "a"}]})",
                             "m_texts[0].m_mesage: unknown field (this record has m_charaImg, m_message)"}}) {
    SCOPED_TRACE(c.json);
    const fs::path file = Write(c.json);
    try {
      LoadRandomTextArray(file, folder.path());
      // Reached only if the load did not throw. The failure is not fatal, so the remaining cases
      // still run.
      ADD_FAILURE() << "accepted";
    } catch (const DataError& error) {
      const std::string what = error.what();
      EXPECT_NE(what.find(file.string()), std::string::npos) << what;
      EXPECT_NE(what.find(c.field), std::string::npos) << what;
    }
  }
}

TEST(ShippedLines, EveryListLoadsWithLinesAndIconsThatExist) {
  const fs::path content = fs::path(MAMORI_SOURCE_DIR) / "content";
  for (const char* name : {"battle_start.json", "game_over.json"}) {
    SCOPED_TRACE(name);
    const RandomTextArray lines = LoadRandomTextArray(content / "data" / "lines" / name, content);
    EXPECT_GE(lines.m_texts.size(), 3u);
    for (const RandomText& t : lines.m_texts) EXPECT_TRUE(fs::is_regular_file(content / t.m_charaImg.image.str())) << t.m_charaImg.image;
  }
}

struct AllClearTest : ::testing::Test {
  test::TempFolder folder;
  Engine engine{EngineConfig{.seed = 1, .logEcho = false}};

  // A visit to a screen with the banner, in a run of its own.
  bool BannerShown() {
    // The binding lasts for this one visit and closes on return, before the next visit opens the
    // same file.
    StoreBinding binding(folder.path() / "PlayerPrefs.txt", &engine.log(), &engine.clock());
    GameObject* banner;
    {
      World::BuildScope scope(engine.world());
      banner = engine.world().Create("Banner");
      // The banner is assigned inside the scope, so the component has it when it wakes.
      engine.world().Create("AllClear")->AddComponent<mbAllClear>()->m_clearImage = banner;
    }
    engine.Tick(1.0 / 60);
    // Read before DestroyAll, which takes the banner away.
    const bool shown = banner->activeSelf();
    engine.world().DestroyAll();
    return shown;
  }
};

TEST_F(AllClearTest, TheBannerShowsOnlyOnceTheMarkIsStoredAndOnEveryLaterRun) {
  EXPECT_FALSE(BannerShown());
  {
    // The inner block closes this binding before BannerShown opens its own.
    StoreBinding binding(folder.path() / "PlayerPrefs.txt", &engine.log(), &engine.clock());
    save::Save_ClearFlag("Stage_29", true);
    save::Flush();
  }
  EXPECT_FALSE(BannerShown()) << "other clears are not the all-clear";
  {
    StoreBinding binding(folder.path() / "PlayerPrefs.txt", &engine.log(), &engine.clock());
    save::Save_AllClear();  // flushes by itself
  }
  EXPECT_TRUE(BannerShown());
  // The second visit shows that looking at the banner does not use up the mark.
  EXPECT_TRUE(BannerShown());
}

}  // namespace
}  // namespace mamori

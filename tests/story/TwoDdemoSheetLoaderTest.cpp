// Reading a story sheet: what a good one gives, and that every broken one is
// refused with the file and the field named.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/render/SkeletonData.h"
#include "story/TwoDdemoSheetLoader.h"
#include "tests/story/StoryWorld.h"
#include "tests/support/TempFolder.h"

namespace mamori::test {
namespace {

// Writes JSON text to a real file in a fresh folder, reads it back through LoadTwoDdemoSheet, and
// compares the sheet or the DataError that comes out. The catalog's answers are made up in SetUp,
// so scene, background and character names in the tests hold only against those few lines, and a
// new name must be added there first. Load joins the steps, and the table of broken sheets runs
// its cases through it one by one within a single test.
struct TwoDdemoSheetLoaderTest : ::testing::Test {
  TempFolder folder;
  ContentFolder content{kContent};
  std::shared_ptr<const SkeletonData> skeleton = FixtureSkeleton();
  StoryCatalog catalog;

  void SetUp() override {
    catalog.hasScene = [](const std::string& s) { return s == "Stage_01" || s == "01_SelectLevel"; };
    catalog.hasBackground = [](const std::string& p) { return p == "Story/BG/TownDay"; };
    // Three outcomes are told apart: true with a skeleton for Cat, true with out left untouched
    // for Sign, and false for the rest. On false the problem text may stay empty, as for
    // Story/Chara/Dog; the table below then expects "is not a character", while for Broken it
    // expects the text given here.
    catalog.character = [this](const std::string& p, std::shared_ptr<const SkeletonData>& out, std::string& problem) {
      if (p == "Story/Chara/Cat") {
        out = skeleton;
        return true;
      }
      if (p == "Story/Chara/Sign") return true;  // a picture without a skeleton
      if (p == "Story/Chara/Broken") problem = "skeletons/Broken.json: file not found";
      return false;
    };
  }

  // The unnamed stream is destroyed at the end of its statement, so the file is flushed and closed
  // before the path is returned for reading. Each call truncates the same file, so a later case
  // does not see an earlier one's text.
  std::filesystem::path Write(const std::string& text) {
    const auto path = folder.path() / "Story_Test.json";
    std::ofstream(path) << text;
    return path;
  }
  TwoDdemoSheet Load(const std::string& text) { return LoadTwoDdemoSheet(Write(text), content, catalog); }
};

TEST_F(TwoDdemoSheetLoaderTest, AGoodSheetGivesEveryFieldAndItsDefaults) {
  // The first section fills in nearly every field and the second only the speaker and an empty
  // message, so the second shows the defaults. Speaker and place are each given once by name and
  // once by number.
  const TwoDdemoSheet sheet = Load(R"({
    "m_nextScene": "Stage_01",
    "m_sections": [
      {"m_talkChara": "ぽぷりん", "m_message": "にゃ", "m_BG": "Story/BG/TownDay",
       "m_sound": {"m_bgm": "sounds/bgm_battle_meadow.ogg", "m_se": "sounds/se_bean_drop.ogg", "m_seVolume": 0.25},
       "m_showChara": [{"m_chara": "Story/Chara/Cat", "m_pos": "RightInside", "m_isFlip": true, "m_isAnim": true,
                        "m_spineAnim": "talk", "m_spineSkin": "happy"},
                       {"m_chara": "Story/Chara/Sign", "m_pos": 1}]},
      {"m_talkChara": 12, "m_message": ""}
    ]})");
  EXPECT_EQ(sheet.m_nextScene, "Stage_01");
  ASSERT_EQ(sheet.m_sections.size(), 2u);
  const Section& a = sheet.m_sections[0];
  EXPECT_EQ(a.m_talkChara, TalkChara::ぽぷりん);
  EXPECT_EQ(a.m_message, "にゃ");
  EXPECT_EQ(a.m_BG, "Story/BG/TownDay");
  EXPECT_EQ(a.m_sound.m_bgm, "sounds/bgm_battle_meadow.ogg");
  // m_bgmVolume is left out of the JSON, so 0.5 is its default; the effect's 0.25 is written
  // there, and its default of 1.0 shows in the second section.
  EXPECT_FLOAT_EQ(a.m_sound.m_bgmVolume, 0.5f);
  EXPECT_EQ(a.m_sound.m_se, "sounds/se_bean_drop.ogg");
  EXPECT_FLOAT_EQ(a.m_sound.m_seVolume, 0.25f);
  ASSERT_EQ(a.m_showChara.size(), 2u);
  EXPECT_EQ(a.m_showChara[0].m_pos, CharaPos::RightInside);
  EXPECT_TRUE(a.m_showChara[0].m_isFlip);
  EXPECT_TRUE(a.m_showChara[0].m_isAnim);
  EXPECT_EQ(a.m_showChara[0].m_spineAnim, "talk");
  EXPECT_EQ(a.m_showChara[0].m_spineSkin, "happy");
  EXPECT_EQ(a.m_showChara[1].m_pos, CharaPos::Left);
  EXPECT_FALSE(a.m_showChara[1].m_isFlip);
  EXPECT_EQ(a.m_showChara[1].m_spineSkin, "");
  const Section& b = sheet.m_sections[1];
  // 12 is the highest speaker number accepted: the broken sheets below expect 13 to be refused.
  EXPECT_EQ(b.m_talkChara, TalkChara::ハカセ);
  EXPECT_EQ(b.m_BG, "");
  EXPECT_EQ(b.m_sound.m_bgm, "");
  EXPECT_FLOAT_EQ(b.m_sound.m_seVolume, 1.0f);
  EXPECT_TRUE(b.m_showChara.empty());
}

TEST_F(TwoDdemoSheetLoaderTest, EveryBrokenSheetNamesTheFileAndTheField) {
  const std::string page = R"({"m_talkChara": "ナレーション", "m_message": "x")";
  // page has no closing brace, so the tail can add fields to the second section but must then
  // close it. With a good section in front, the expected paths start at m_sections[1], which an
  // error that gave index 0 regardless would not match.
  auto sheet = [&](const std::string& sectionTail) {
    return R"({"m_nextScene": "01_SelectLevel", "m_sections": [)" + page + "}, " + page + sectionTail + "]}";
  };
  // Puts the fields in a second character after a good Cat and closes record, list and section
  // itself, so a bad m_pos is expected at m_sections[1].m_showChara[1].m_pos.
  auto chara = [&](const std::string& fields) {
    return sheet(R"(, "m_showChara": [{"m_chara": "Story/Chara/Cat"}, {)" + fields + "}]}");
  };
  const struct {
    std::string json;
    std::string field;
    std::string problem;
  } cases[] = {
      {R"({"m_nextScene": "Stage_01", "m_sections": []})", "m_sections", "at least one section"},
      {R"({"m_nextScene": "Stage_01"})", "m_sections", "missing"},
      {R"({"m_nextScene": "Stage_99", "m_sections": [)" + page + "}]}", "m_nextScene", "not a scene"},
      {R"({"m_nextScene": "", "m_sections": [)" + page + "}]}", "m_nextScene", "scene name"},
      {sheet(R"(, "m_BG": "Story/BG/Moon"})"), "m_sections[1].m_BG", "no background \"Story/BG/Moon\""},
      {sheet(R"(, "m_sound": {"m_bgm": "sounds/none.wav"}})"), "m_sections[1].m_sound.m_bgm", "no sound file"},
      {sheet(R"(, "m_sound": {"m_se": "../secret.wav"}})"), "m_sections[1].m_sound.m_se", "\"../secret.wav\""},
      {sheet(R"(, "m_sound": {"m_bgmVolume": 2}})"), "m_sections[1].m_sound.m_bgmVolume", "from 0 to 1"},
      {sheet(R"(, "m_showChara": [{"m_chara": "Story/Chara/Dog"}]})"), "m_sections[1].m_showChara[0].m_chara",
       "\"Story/Chara/Dog\" is not a character"},
      {sheet(R"(, "m_showChara": [{"m_chara": "Story/Chara/Broken"}]})"), "m_sections[1].m_showChara[0].m_chara",
       "skeletons/Broken.json: file not found"},
      {chara(R"("m_chara": "Story/Chara/Cat", "m_spineSkin": "angry")"), "m_sections[1].m_showChara[1].m_spineSkin",
       "no skin \"angry\""},
      {chara(R"("m_chara": "Story/Chara/Cat", "m_spineAnim": "dance")"), "m_sections[1].m_showChara[1].m_spineAnim",
       "no animation \"dance\""},
      {chara(R"("m_chara": "Story/Chara/Sign", "m_spineAnim": "talk")"), "m_sections[1].m_showChara[1].m_spineAnim",
       "has no skeleton"},
      {chara(R"("m_chara": "Story/Chara/Cat", "m_pos": "Top")"), "m_sections[1].m_showChara[1].m_pos",
       "not a stage place: \"Top\""},
      {chara(R"("m_chara": "Story/Chara/Cat", "m_pos": 5)"), "m_sections[1].m_showChara[1].m_pos", "from 0 to 4"},
      {chara(R"("m_chara": "Story/Chara/Cat", "m_spinSkin": "happy")"), "m_sections[1].m_showChara[1].m_spinSkin",
       "unknown field (this record has m_chara"},
      {chara(R"("m_pos": "Left")"), "m_sections[1].m_showChara[1].m_chara", "missing"},
      {R"({"m_nextScene": "01_SelectLevel", "m_sections": [)" + page + R"(}, {"m_talkChara": "ねこ", "m_message": "x"}]})",
       "m_sections[1].m_talkChara", "not a speaker: \"ねこ\""},
      {R"({"m_nextScene": "01_SelectLevel", "m_sections": [{"m_message": "x"}]})", "m_sections[0].m_talkChara",
       "missing"},
      {R"({"m_nextScene": "01_SelectLevel", "m_sections": [{"m_talkChara": 13, "m_message": "x"}]})",
       "m_sections[0].m_talkChara", "from 0 to 12"},
      {R"({"m_nextScene": "01_SelectLevel", "m_sections": [{"m_talkChara": "一行"}]})", "m_sections[0].m_message",
       "missing"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    try {
      (void)Load(c.json);
      // Reached only when nothing was thrown. The failure is not fatal, so the remaining cases
      // still run.
      ADD_FAILURE() << "loaded";
    } catch (const DataError& error) {
      const std::string what = error.what();
      // The colon after the path pins its end: an error at m_sections[0] does not satisfy a case
      // that expects m_sections.
      EXPECT_NE(what.find((folder.path() / "Story_Test.json").string() + ": field " + c.field + ":"),
                std::string::npos)
          << what;
      EXPECT_NE(what.find(c.problem), std::string::npos) << what;
    }
  }
}

TEST_F(TwoDdemoSheetLoaderTest, AMissingOrBrokenFileIsNamed) {
  EXPECT_THROW(
      {
        try {
          (void)LoadTwoDdemoSheet(folder.path() / "Story_None.json", content, catalog);
        } catch (const DataError& e) {
          EXPECT_NE(std::string(e.what()).find("Story_None.json: file not found"), std::string::npos) << e.what();
          // Rethrown because EXPECT_THROW has to see the DataError itself; the catch is here only
          // to look at its text.
          throw;
        }
      },
      DataError);
  // The text stops in the middle of an object: a parse failure too must surface as DataError, not
  // as some other exception type.
  EXPECT_THROW((void)Load("{\"m_nextScene\": "), DataError);
}

}  // namespace
}  // namespace mamori::test

/*
 * Runs LoadStageData on stage files written into a temporary folder, which also serves as the
 * content folder. Tests take one valid JSON document, change its tree or its text, save it as
 * Stage_T.json and load it back. Good input is judged by the values in the returned StageData; bad
 * input has to end in a DataError whose message names the file and, where there is one, the field.
 * The loader looks for the pictures and sounds a stage names, so the fixture puts those on disk
 * before a test body runs.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "battle/StageData.h"
#include "platform/core/DataReader.h"
#include "tests/support/TempFolder.h"

namespace mamori {
namespace {
namespace fs = std::filesystem;

// Builds a new document on each call, so a caller may break its copy freely. It leaves out
// pathColor, groundLevel, m_bgmVolume and the first wave's m_entrySpeed, which is how the defaults
// get tested.
nlohmann::json GoodStage() {
  // The goal at (9, 0) lies inside the walkable rectangle and clear of the 2 by 4 obstacle at the
  // origin. The geometry cases below depend on that: each moves one thing and expects the
  // complaint to be about it.
  return nlohmann::json::parse(R"({
    "name": "Stage_T", "m_life": 3, "m_cost": 200, "m_nextScene": "Stage_U", "m_unlockStageName": "Stage_U",
    "m_secretStage": {"m_unlockStageName": "Stage_S", "m_needClearRank": "A"},
    "field": {
      "groundSize": [20, 12],
      "walkable": [[[-10, -6], [10, -6], [10, 6], [-10, 6]]],
      "obstacles": [{"center": [0, 0], "size": [2, 4], "rotation": 30}],
      "decorations": [{"sprite": "art/tree.svg", "position": [1, 5], "size": [1, 2]}],
      "GoalPoint": [9, 0],
      "EnemyStartPoints": [[-9, 0], [-9, 4], [-9, -4], [0, 5]],
      "camera": {"position": [0, 20, 0], "orthographicSize": 6.5}
    },
    "m_enemyGene": {
      "m_sound": {"m_bgm": "sounds/bgm.wav"},
      "m_waves": [
        {"m_delayTimeSec": 5, "m_entryPoint": 1, "m_enemy": ["Enemy/A", "Enemy/B"]},
        {"m_delayTimeSec": 10, "m_entryPoint": 3, "m_ufo": "UFO/Ufo", "m_entrySpeed": 1.5, "m_enemy": ["Enemy/C"]}
      ]
    }
  })");
}

// googletest builds a new fixture for each test, so a test starts without the files another one
// wrote.
struct StageDataTest : ::testing::Test {
  test::TempFolder folder;
  // A reference taken from folder during construction, so folder has to stay declared above it.
  const fs::path& dir = folder.path();
  // The files the good stage names are there: a missing one is an error of its own.
  void SetUp() override {
    // One letter is enough content: loading a stage asks that these files exist and does not need
    // a real picture or sound in them.
    for (const char* file : {"art/tree.svg", "sounds/bgm.wav"}) {
      // An ofstream does not create folders; without this step the write would fail silently and
      // the good stage would be refused.
      fs::create_directories((dir / file).parent_path());
      std::ofstream(dir / file) << "x";
    }
  }
  // Reuses one file name, so in the table tests each case overwrites the one before. The returned
  // path is what the error messages are compared with.
  fs::path Write(const std::string& text) {
    fs::path file = dir / "Stage_T.json";
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before anyone loads it.
    std::ofstream(file) << text;
    return file;
  }
};

// Checks the values the document gives as well as the defaults for the ones it leaves out.
TEST_F(StageDataTest, ReadsEveryPartOfAStage) {
  StageData s = LoadStageData(Write(GoodStage().dump()), dir);
  EXPECT_EQ(s.name, "Stage_T");
  EXPECT_EQ(s.m_life, 3);
  // The text "A" in the file becomes the enum value.
  EXPECT_EQ(s.m_secretStage.m_needClearRank, SecretStage::NeedClearRank::A);
  EXPECT_EQ(s.field.obstacles.at(0).box.rotation, 30);
  // Ground points are written as [x, z] and kept in a vec2, so z is found in y. The fourth start
  // point belongs to entry point 3.
  EXPECT_EQ(s.field.entryPoints[3], glm::vec2(0, 5));
  ASSERT_EQ(s.waves.m_waves.size(), 2u);
  EXPECT_EQ(s.waves.m_waves[0].m_enemy, (std::vector<std::string>{"Enemy/A", "Enemy/B"}));
  // Only the second wave sets m_entrySpeed (1.5), so the first one has to show the default.
  EXPECT_EQ(s.waves.m_waves[0].m_entrySpeed, 1.0f) << "default interval";
  EXPECT_EQ(s.waves.m_waves[1].m_entryPoint, EntryPoint::Three);
  EXPECT_EQ(s.waves.m_sound.m_bgmVolume, 0.5f);
  EXPECT_EQ(s.field.pathColor, 0xD8C08Au) << "the default path colour";
  EXPECT_EQ(s.field.decorations.at(0).groundLevel, 0) << "stands up unless told to lie flat";
}

TEST_F(StageDataTest, ReadsThePathColourAndFlatDecorations) {
  nlohmann::json j = GoodStage();
  // Upper and lower case hex digits are mixed to show that both are read: "#a9BBcb" gives
  // 0xA9BBCB.
  j["field"]["pathColor"] = "#a9BBcb";
  j["field"]["decorations"][0]["groundLevel"] = 2;
  StageData s = LoadStageData(Write(j.dump()), dir);
  EXPECT_EQ(s.field.pathColor, 0xA9BBCBu);
  EXPECT_EQ(s.field.decorations.at(0).groundLevel, 2);
}

// Breaks one field per case and expects a DataError with the file's path and the given text. The
// expected text is searched for as a part of the message, so an entry may hold just the telling
// piece of it.
TEST_F(StageDataTest, ABrokenFieldIsAnErrorNamingTheFileAndTheField) {
  struct Case {
    const char* pointer;  // JSON pointer of the field to break
    nlohmann::json value;  // null removes it
    const char* expected;
  };
  // Some values pass an early check to reach a later one. The goal (12, 0) is within -50 to 50 but
  // beyond the walkable edge at x = 10. The goal (0.2, 0.5) is about 0.54 from the obstacle's
  // centre, less than its half width of 1, so it is inside at any rotation. In the crossing
  // polygon, edge 0 runs along z = x and edge 2 from (5, -5) to (-5, 2); they meet near (-0.88,
  // -0.88).
  const Case cases[] = {
      {"/m_life", nullptr, "field m_life: missing"},
      {"/m_life", "three", "field m_life: expected a whole number"},
      {"/m_life", 0, "field m_life: must be from 1 to 9999, is 0"},
      {"/field/GoalPoint", nlohmann::json::array({1}), "field field.GoalPoint: expected [x, z]"},
      {"/field/walkable/0", nlohmann::json::array({{0, 0}, {1, 1}}), "field field.walkable[0]: a polygon needs"},
      {"/field/EnemyStartPoints/2", "x", "field field.EnemyStartPoints[2]: expected [x, z]"},
      {"/m_enemyGene/m_waves/1/m_delayTimeSec", -1, "field m_enemyGene.m_waves[1].m_delayTimeSec: must be from 0 to 3600, is -1"},
      {"/m_enemyGene/m_waves/0/m_enemy/1", 5, "field m_enemyGene.m_waves[0].m_enemy[1]: expected a template"},
      {"/m_enemyGene/m_waves", nlohmann::json::array(), "field m_enemyGene.m_waves: needs at least one wave"},
      {"/m_secretStage/m_needClearRank", "SS", "field m_secretStage.m_needClearRank: expected one of"},
      {"/m_enemyGene/m_sound/m_bgmVolume", 2, "m_bgmVolume: volume must be from 0 to 1"},
      // Values in sane ranges, checked before they are narrowed.
      {"/m_enemyGene/m_waves/0/m_delayTimeSec", 3e38, "m_waves[0].m_delayTimeSec: must be from 0 to 3600, is 3e+38"},
      {"/m_enemyGene/m_waves/0/m_entrySpeed", 1e9, "m_waves[0].m_entrySpeed: must be from 0 to 600"},
      {"/m_cost", 2'000'000'000, "field m_cost: must be from 0 to 10000000, is 2000000000"},
      {"/m_life", 18446744073709551615ull, "field m_life: number out of range"},
      {"/field/camera/orthographicSize", 1e30, "camera.orthographicSize: must be from 0 to 100"},
      // Geometry the enemies could not walk.
      {"/field/walkable/0", nlohmann::json::array({{0, 0}, {1, 1}, {2, 2}}), "walkable[0]: the polygon has no area"},
      {"/field/walkable/0", nlohmann::json::array({{-5, -5}, {5, 5}, {5, -5}, {-5, 2}}),
       "walkable[0]: edges 0 and 2 cross"},
      {"/field/walkable/0", nlohmann::json::array({{-5, -5}, {5, -5}, {0, -5}, {0, 5}}), "walkable[0]: edges"},
      {"/field/walkable/0/1", nlohmann::json::array({1e30, -6}), "walkable[0][1][0]: must be from -50 to 50, is 1e+30"},
      {"/field/walkable/0/1", nlohmann::json::array({-10, -6}), "walkable[0]: points 0 and 1 are the same"},
      {"/field/GoalPoint", nlohmann::json::array({60, 0}), "field.GoalPoint[0]: must be from -50 to 50, is 60"},
      {"/field/GoalPoint", nlohmann::json::array({12, 0}), "field.GoalPoint: the goal is not on the walkable area"},
      {"/field/GoalPoint", nlohmann::json::array({0.2, 0.5}), "field.GoalPoint: the goal is inside obstacles[0]"},
      {"/m_enemyGene/m_waves/1/m_enemy", nlohmann::json::array(), "m_waves[1].m_enemy: a wave needs at least one enemy"},
      // Paths that would leave the content folder.
      {"/field/decorations/0/sprite", "../../../../etc/passwd",
       "field.decorations[0].sprite: \"../../../../etc/passwd\" must not climb out of the content folder"},
      {"/field/decorations/0/sprite", "art/../../x.svg", "decorations[0].sprite: \"art/../../x.svg\" must not climb"},
      {"/field/decorations/0/sprite", "/etc/passwd", "decorations[0].sprite: \"/etc/passwd\" must be relative"},
      {"/field/decorations/0/sprite", "", "decorations[0].sprite: expected a sprite path"},
      {"/field/groundSprite", "/etc/passwd", "field.groundSprite: \"/etc/passwd\" must be relative"},
      {"/m_enemyGene/m_sound/m_bgm", "/etc/passwd", "m_enemyGene.m_sound.m_bgm: \"/etc/passwd\" must be relative"},
      {"/m_enemyGene/m_waves/0/m_sound", nlohmann::json{{"m_se", "../se.wav"}}, "m_waves[0].m_sound.m_se: \"../se.wav\""},
      {"/field/pathColor", "#12345", "field field.pathColor: expected a colour \"#RRGGBB\", is \"#12345\""},
      {"/field/pathColor", "#12345G", "field field.pathColor: expected a colour"},
      {"/field/pathColor", 0xD8C08A, "field field.pathColor: expected a text"},
      {"/field/decorations/0/groundLevel", 10, "field field.decorations[0].groundLevel: must be from 0 to 9, is 10"},
      {"/field/decorations/0/groundLevel", -1, "decorations[0].groundLevel: must be from 0 to 9, is -1"},
      // A file that is not there is named when the stage loads, not first when drawn or played.
      {"/field/decorations/0/sprite", "art/bush.svg", "field.decorations[0].sprite: no picture file \"art/bush.svg\""},
      {"/field/groundSprite", "art/grass.svg", "field field.groundSprite: no picture file \"art/grass.svg\""},
      {"/m_enemyGene/m_sound/m_bgm", "sounds/none.wav", "m_enemyGene.m_sound.m_bgm: no sound file \"sounds/none.wav\""},
      // One of the four entry points, nothing the spawner and a bot would read apart.
      {"/m_enemyGene/m_waves/1/m_entryPoint", 4, "m_waves[1].m_entryPoint: must be from 0 to 3, is 4"},
      {"/m_enemyGene/m_waves/1/m_entryPoint", -1, "m_waves[1].m_entryPoint: must be from 0 to 3, is -1"},
      {"/m_enemyGene/m_waves/1/m_entryPoint", 100000, "m_waves[1].m_entryPoint: must be from 0 to 3"},
      // A misspelt field is never taken for a missing optional one.
      {"/m_lifee", 3, "field m_lifee: unknown field (this record has name, m_life, m_cost"},
      {"/field/obstacle", nlohmann::json::array(), "field field.obstacle: unknown field (this record has groundSize"},
      {"/field/obstacles/0/rotaton", 30, "field field.obstacles[0].rotaton: unknown field"},
      {"/field/camera/zoom", 2, "field field.camera.zoom: unknown field (this record has position, orthographicSize)"},
      {"/m_enemyGene/m_waves/0/m_delay", 1, "field m_enemyGene.m_waves[0].m_delay: unknown field"},
      {"/m_enemyGene/m_sound/m_bmg", "x", "field m_enemyGene.m_sound.m_bmg: unknown field"},
      {"/m_secretStage/rank", "A", "field m_secretStage.rank: unknown field"},
  };
  for (const Case& c : cases) {
    // A new copy for each case, so that the breaks do not add up.
    nlohmann::json j = GoodStage();
    nlohmann::json::json_pointer ptr(c.pointer);
    // Null has to erase the key, since assigning it would leave the field present with a null
    // value. The assignment in the other branch also creates a key that is not there yet, which is
    // how the misspelt fields get in.
    if (c.value.is_null())
      j[ptr.parent_pointer()].erase(ptr.back());
    else
      j[ptr] = c.value;
    fs::path file = Write(j.dump());
    // Only DataError is caught. Another exception type would leave the loop and fail the test at
    // once, while a stage that loads is noted and the remaining cases still run.
    try {
      LoadStageData(file, dir);
      ADD_FAILURE() << c.pointer << " was accepted";
    } catch (const DataError& e) {
      std::string what = e.what();
      EXPECT_NE(what.find(file.string()), std::string::npos) << what;
      EXPECT_NE(what.find(c.expected), std::string::npos) << c.pointer << ": " << what;
    }
  }
}

// Each case goes over one limit, on a single list or on a total across lists, and the message has
// to state that limit.
TEST_F(StageDataTest, SizesFarBeyondAnyStageAreRefusedNamingTheLimit) {
  // Spreads n different points around an ellipse of half axes 10 and 6, which just fits the 20 by
  // 12 ground. The outline is convex and its edges do not cross, so its size is the only thing to
  // object to.
  auto points = [](size_t n) {
    nlohmann::json poly = nlohmann::json::array();
    for (size_t i = 0; i < n; ++i) {
      // The angle is a share of one full turn: with n = 4 the points are (10, 0), (0, 6), (-10, 0)
      // and (0, -6), up to rounding.
      const double a = 6.283185307179586 * static_cast<double>(i) / static_cast<double>(n);
      poly.push_back({10 * std::cos(a), 6 * std::sin(a)});
    }
    return poly;
  };
  struct Case {
    const char* pointer;
    nlohmann::json value;
    const char* expected;
  };
  const nlohmann::json square = nlohmann::json::array({{-10, -6}, {10, -6}, {10, 6}, {-10, 6}});
  const nlohmann::json wave = {{"m_enemy", nlohmann::json::array({"Enemy/A"})}};
  // Exactly as many enemies as one wave may have, so only the total over several waves can be too
  // large.
  const nlohmann::json bigWave = {{"m_enemy", std::vector<std::string>(200, "Enemy/A")}};
  // The totals are passed at a known index. Five waves of 200 make 1000, still allowed, so the
  // sixth, m_waves[5], is named. Polygons of 200 points add up to 200, 400, then 600, so
  // walkable[2] is the first beyond 512.
  const Case cases[] = {
      {"/field/walkable/0", points(100'000), "walkable[0]: 100000 points, more than allowed (at most 256)"},
      {"/field/walkable", std::vector<nlohmann::json>(10'000, square),
       "field.walkable: 10000 polygons, more than allowed (at most 32)"},
      {"/field/walkable", std::vector<nlohmann::json>(3, points(200)),
       "walkable[2]: the walkable polygons have more than 512 points together"},
      {"/m_enemyGene/m_waves", std::vector<nlohmann::json>(1000, wave), "m_waves: 1000 waves, more than allowed (at most 100)"},
      {"/m_enemyGene/m_waves/0/m_enemy", std::vector<std::string>(1000, "Enemy/A"), "(at most 200)"},
      {"/m_enemyGene/m_waves", std::vector<nlohmann::json>(6, bigWave),
       "m_waves[5]: the waves have more than 1000 enemies together"},
      {"/field/obstacles", std::vector<nlohmann::json>(65, {{"center", {9, 5}}, {"size", {1, 1}}}), "(at most 64)"},
  };
  for (const Case& c : cases) {
    nlohmann::json j = GoodStage();
    j[nlohmann::json::json_pointer(c.pointer)] = c.value;
    const fs::path file = Write(j.dump());
    try {
      LoadStageData(file, dir);
      ADD_FAILURE() << c.pointer << " was accepted";
    } catch (const DataError& e) {
      // The field has to follow directly after the file's path, not just appear somewhere in the
      // message.
      EXPECT_NE(std::string(e.what()).find(file.string() + ": field "), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
    }
  }
}

// Numbers the JSON reader cannot hold are errors of the field, not aborts.
TEST_F(StageDataTest, NumbersBeyondTheReaderAreErrorsNamingTheField) {
  // 5000 digits are far more than a double can hold, and quoting them whole would break the length
  // check below.
  const std::string huge(5000, '9');
  struct Case {
    // Has to match the compact text dump() writes, without spaces after colons or commas. The
    // first match is the one replaced: "[10,6]" is the third corner of the walkable polygon, hence
    // walkable[0][2][1] in the message.
    const char* from;
    std::string to;
    const char* expected;
  };
  // These are edits of the text because a parsed document could not carry numbers like 1e400. The
  // last case adds a key holding an escape character and then leaves out its value, so the broken
  // spot lies in a field with an unprintable name.
  const Case cases[] = {
      {"\"m_life\":3", "\"m_life\":1e400", "field m_life: not valid JSON at byte "},
      {"\"m_cost\":200", "\"m_cost\":" + huge, "field m_cost: not valid JSON at byte "},
      {"\"m_delayTimeSec\":5", "\"m_delayTimeSec\":-1e999", "field m_enemyGene.m_waves[0].m_delayTimeSec: not valid"},
      {"[10,6]", "[10,1e400]", "field field.walkable[0][2][1]: not valid JSON"},
      {"\"m_life\":3", "\"m_life\":3,\n \"\\u001b[31m\": }", "field \"\\x1B[31m\": not valid JSON"},
  };
  for (const Case& c : cases) {
    std::string text = GoodStage().dump();
    // Without a match, replace() would be given npos and throw; this stops with the text that was
    // not found instead.
    ASSERT_NE(text.find(c.from), std::string::npos) << c.from;
    text.replace(text.find(c.from), std::string(c.from).size(), c.to);
    const fs::path file = Write(text);
    try {
      LoadStageData(file, dir);
      ADD_FAILURE() << c.to.substr(0, 40) << " was accepted";
    } catch (const DataError& e) {
      const std::string what = e.what();
      // Position 0: the message begins with the file's path.
      EXPECT_EQ(what.find(file.string() + ": "), 0u) << what;
      EXPECT_NE(what.find(c.expected), std::string::npos) << what;
      EXPECT_LT(what.size(), 400u) << "the number is quoted, cut short";
      // The escape character in the key has to come out as the four visible characters \x1B, so
      // that printing the message cannot drive a terminal.
      EXPECT_EQ(what.find('\x1b'), std::string::npos) << "no raw control bytes: " << what;
    }
  }
}

TEST_F(StageDataTest, APathThroughASymbolicLinkOutOfTheContentFolderIsRefused) {
  // The path "out/passwd" is relative and has no "..", so its text alone looks fine. Only
  // following the link shows that it ends outside the folder.
  fs::create_directory_symlink("/etc", dir / "out");
  nlohmann::json j = GoodStage();
  j["field"]["decorations"][0]["sprite"] = "out/passwd";
  try {
    LoadStageData(Write(j.dump()), dir);
    FAIL() << "accepted";
  } catch (const DataError& e) {
    EXPECT_NE(std::string(e.what()).find("decorations[0].sprite: \"out/passwd\" leads out of the content folder"),
              std::string::npos)
        << e.what();
  }
  // A link that stays inside is the folder's own business.
  fs::create_directory(dir / "real");
  // The file has to exist behind the link, or the stage would be refused for a missing picture
  // instead.
  std::ofstream(dir / "real" / "tree.svg") << "x";
  fs::create_directory_symlink(dir / "real", dir / "alias");
  j["field"]["decorations"][0]["sprite"] = "alias/tree.svg";
  // The sprite keeps the path as the stage wrote it, not the link's target under real.
  EXPECT_EQ(LoadStageData(Write(j.dump()), dir).field.decorations.at(0).sprite, "alias/tree.svg");
}

TEST_F(StageDataTest, MissingOrMalformedFilesAreNamed) {
  // Nothing wrote this file, so the load has to fail on opening it, with the same exception type
  // as for bad content.
  EXPECT_THROW(LoadStageData(dir / "nope.json", dir), DataError);
  try {
    // Cut off inside the first object, so there is no complete field to name and only the file is
    // expected in the message.
    LoadStageData(Write("{ not json"), dir);
    FAIL();
  } catch (const DataError& e) {
    EXPECT_NE(std::string(e.what()).find("Stage_T.json: not valid JSON"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace mamori

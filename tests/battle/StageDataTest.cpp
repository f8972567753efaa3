#include <gtest/gtest.h>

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

nlohmann::json GoodStage() {
  return nlohmann::json::parse(R"({
    "name": "Stage_T", "m_life": 3, "m_cost": 200, "m_nextScene": "Stage_U", "m_unlockStageName": "Stage_U",
    "m_secretStage": {"m_unlockStageName": "Stage_S", "m_needClearRank": "A"},
    "field": {
      "groundSize": [20, 12],
      "walkable": [[[-10, -6], [10, -6], [10, 6], [-10, 6]]],
      "obstacles": [{"center": [0, 0], "size": [2, 4], "rotation": 30}],
      "GoalPoint": [9, 0],
      "EnemyStartPoints": [[-9, 0], [-9, 4], [-9, -4], [0, 5]],
      "camera": {"position": [0, 20, 0], "orthographicSize": 6.5}
    },
    "m_enemyGene": {
      "m_sound": {"m_bgm": "sounds/bgm.wav"},
      "m_waves": [
        {"m_delayTimeSec": 5, "m_entryPoint": 1, "m_enemy": ["Enemy/A", "Enemy/B"]},
        {"m_delayTimeSec": 10, "m_entryPoint": 7, "m_ufo": "UFO/Ufo", "m_entrySpeed": 1.5, "m_enemy": []}
      ]
    }
  })");
}

struct StageDataTest : ::testing::Test {
  test::TempFolder folder;
  const fs::path& dir = folder.path();
  fs::path Write(const std::string& text) {
    fs::path file = dir / "Stage_T.json";
    std::ofstream(file) << text;
    return file;
  }
};

TEST_F(StageDataTest, ReadsEveryPartOfAStage) {
  StageData s = LoadStageData(Write(GoodStage().dump()));
  EXPECT_EQ(s.name, "Stage_T");
  EXPECT_EQ(s.m_life, 3);
  EXPECT_EQ(s.m_secretStage.m_needClearRank, SecretStage::NeedClearRank::A);
  EXPECT_EQ(s.field.obstacles.at(0).box.rotation, 30);
  EXPECT_EQ(s.field.entryPoints[3], glm::vec2(0, 5));
  ASSERT_EQ(s.waves.m_waves.size(), 2u);
  EXPECT_EQ(s.waves.m_waves[0].m_enemy, (std::vector<std::string>{"Enemy/A", "Enemy/B"}));
  EXPECT_EQ(s.waves.m_waves[0].m_entrySpeed, 1.0f) << "default interval";
  EXPECT_EQ(s.waves.m_waves[1].m_entryPoint, static_cast<EntryPoint>(7)) << "kept; sent from point 0";
  EXPECT_EQ(s.waves.m_sound.m_bgmVolume, 0.5f);
}

TEST_F(StageDataTest, ABrokenFieldIsAnErrorNamingTheFileAndTheField) {
  struct Case {
    const char* pointer;  // JSON pointer of the field to break
    nlohmann::json value;  // null removes it
    const char* expected;
  };
  const Case cases[] = {
      {"/m_life", nullptr, "field m_life: missing"},
      {"/m_life", "three", "field m_life: expected a whole number"},
      {"/m_life", 0, "field m_life: must be at least 1"},
      {"/field/GoalPoint", nlohmann::json::array({1}), "field field.GoalPoint: expected [x, z]"},
      {"/field/walkable/0", nlohmann::json::array({{0, 0}, {1, 1}}), "field field.walkable[0]: a polygon needs"},
      {"/field/EnemyStartPoints/2", "x", "field field.EnemyStartPoints[2]: expected [x, z]"},
      {"/m_enemyGene/m_waves/1/m_delayTimeSec", -1, "field m_enemyGene.m_waves[1].m_delayTimeSec: must not"},
      {"/m_enemyGene/m_waves/0/m_enemy/1", 5, "field m_enemyGene.m_waves[0].m_enemy[1]: expected a template"},
      {"/m_enemyGene/m_waves", nlohmann::json::array(), "field m_enemyGene.m_waves: needs at least one wave"},
      {"/m_secretStage/m_needClearRank", "SS", "field m_secretStage.m_needClearRank: expected one of"},
      {"/m_enemyGene/m_sound/m_bgmVolume", 2, "m_bgmVolume: volume must be from 0 to 1"},
  };
  for (const Case& c : cases) {
    nlohmann::json j = GoodStage();
    nlohmann::json::json_pointer ptr(c.pointer);
    if (c.value.is_null())
      j[ptr.parent_pointer()].erase(ptr.back());
    else
      j[ptr] = c.value;
    fs::path file = Write(j.dump());
    try {
      LoadStageData(file);
      ADD_FAILURE() << c.pointer << " was accepted";
    } catch (const DataError& e) {
      std::string what = e.what();
      EXPECT_NE(what.find(file.string()), std::string::npos) << what;
      EXPECT_NE(what.find(c.expected), std::string::npos) << what;
    }
  }
}

TEST_F(StageDataTest, MissingOrMalformedFilesAreNamed) {
  EXPECT_THROW(LoadStageData(dir / "nope.json"), DataError);
  try {
    LoadStageData(Write("{ not json"));
    FAIL();
  } catch (const DataError& e) {
    EXPECT_NE(std::string(e.what()).find("Stage_T.json: not valid JSON"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace mamori

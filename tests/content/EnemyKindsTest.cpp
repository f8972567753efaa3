/*
 * Checks the loader of enemy kinds from both sides: the shipped data must load with a speed above
 * zero and hit points within the limit, and bad data must be refused with a message naming the
 * file and field. The second test builds a valid two-enemy document in a temporary folder, then
 * breaks one value per case, so each error can come only from that change.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "content/EnemyTemplates.h"
#include "platform/core/DataReader.h"
#include "tests/support/TempFolder.h"

namespace mamori {
namespace {
namespace fs = std::filesystem;

const fs::path kContent = fs::path(MAMORI_SOURCE_DIR) / "content";

TEST(EnemyKindsTest, TheShippedKindsLoadWithinTheirRanges) {
  const auto kinds = LoadEnemyKinds(kContent / "data" / "enemies.json", kContent);
  // An empty list would let the loop below pass without checking anything.
  ASSERT_FALSE(kinds.empty());
  for (const EnemyKind& k : kinds) {
    EXPECT_GT(k.m_speed, 0) << k.templatePath;
    EXPECT_LE(k.m_hp, EnemyLimits::kMaxHp) << k.templatePath;
  }
}

TEST(EnemyKindsTest, AKindOutOfRangeOrWithAPathOutOfTheFolderIsNamed) {
  test::TempFolder folder;
  fs::create_directories(folder.path() / "art");
  for (const char* picture : {"a.svg", "b.svg"}) std::ofstream(folder.path() / "art" / picture) << "<svg/>";
  const nlohmann::json good = nlohmann::json::parse(R"({"enemies": [
      {"template": "Enemy/A", "m_name": "A", "sprite": "art/a.svg", "m_hp": 100, "m_cost": 10, "m_speed": 1.2},
      {"template": "Enemy/B", "m_name": "B", "sprite": "art/b.svg", "m_hp": 60, "m_cost": 8, "m_speed": 2.2}]})");
  struct Case {
    const char* pointer;
    nlohmann::json value;
    const char* expected;
  };
  // Zero and out-of-range values have separate messages: a speed of 0 lies within "0 to 50" yet is
  // still refused.
  const Case cases[] = {
      {"/enemies/1/m_speed", 0, "enemies[1].m_speed: must be greater than 0"},
      {"/enemies/1/m_speed", 1e38, "enemies[1].m_speed: must be from 0 to 50, is 1e+38"},
      {"/enemies/0/m_hp", 1e38, "enemies[0].m_hp: must be from 0 to 1000000, is 1e+38"},
      {"/enemies/0/m_hp", 0, "enemies[0].m_hp: must be greater than 0"},
      {"/enemies/0/m_cost", -5, "enemies[0].m_cost: must be from 0 to 100000, is -5"},
      {"/enemies/0/size", 0, "enemies[0].size: must be greater than 0"},
      {"/enemies/0/sprite", "/etc/passwd", "enemies[0].sprite: \"/etc/passwd\" must be relative"},
      {"/enemies/0/sprite", "../../../../etc/passwd", "enemies[0].sprite: \"../../../../etc/passwd\" must not climb"},
      {"/enemies/1/template", "Enemy/A", "enemies[1].template: \"Enemy/A\" is already the template of enemies[0]"},
      {"/enemies/0/m_spead", 3, "enemies[0].m_spead: unknown field (this record has template, m_name, sprite"},
      {"/enemys", nlohmann::json::array(), "enemys: unknown field (this record has enemies)"},
  };
  const fs::path file = folder.path() / "enemies.json";
  for (const Case& c : cases) {
    nlohmann::json j = good;
    // A pointer to a missing key creates it, which is how size, m_spead and enemys get into the
    // copy.
    j[nlohmann::json::json_pointer(c.pointer)] = c.value;
    // The temporary stream closes at the end of this statement, so the whole text is on disk
    // before the load.
    std::ofstream(file) << j.dump();
    try {
      LoadEnemyKinds(file, folder.path());
      ADD_FAILURE() << c.pointer << " = " << c.value.dump() << " was accepted";
    } catch (const DataError& e) {
      // A substring match, so an expected text may stop early, as the m_spead one does inside its
      // field list.
      EXPECT_NE(std::string(e.what()).find(file.string() + ": field " + c.expected), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace mamori

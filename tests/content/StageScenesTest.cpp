#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

#include <nlohmann/json.hpp>

#include "content/BattleScene.h"
#include "content/Content.h"
#include "content/EnemyTemplates.h"
#include "platform/core/Engine.h"
#include "platform/ui/Text.h"
#include "platform/input/Pointer.h"
#include "platform/ui/RectTransform.h"
#include "tests/support/TempFolder.h"

namespace mamori {
namespace {
namespace fs = std::filesystem;

const fs::path kShippedContent = fs::path(MAMORI_SOURCE_DIR) / "content";  // its pictures and sounds

// A copy of the shipped stage with one field broken, in a folder of its own.
struct StageScenesTest : ::testing::Test {
  test::TempFolder folder;
  const fs::path& dir = folder.path();
  Engine engine{EngineConfig{.seed = 1, .logEcho = false}};
  void SetUp() override {
    RegisterContent(engine);  // templates and the shipped stages
  }
  void TearDown() override {
    engine.world().DestroyAll();
  }
  void WriteStage(const std::string& name, const std::string& from, const std::string& to) {
    std::ifstream in(fs::path(MAMORI_SOURCE_DIR) / "content" / "stages" / "Stage_01.json");
    std::string text((std::istreambuf_iterator<char>(in)), {});
    text.replace(text.find("\"Stage_01\""), 10, "\"" + name + "\"");
    if (!from.empty()) text.replace(text.find(from), from.size(), to);
    std::ofstream(dir / (name + ".json")) << text;
  }
  // The shipped stage under another name, changed as JSON.
  void WriteStage(const std::string& name, const std::function<void(nlohmann::json&)>& change) {
    std::ifstream in(fs::path(MAMORI_SOURCE_DIR) / "content" / "stages" / "Stage_01.json");
    nlohmann::json j = nlohmann::json::parse(in);
    j["name"] = name;
    change(j);
    std::ofstream(dir / (name + ".json")) << j.dump(1);
  }
  // Loads the scene and expects the notice with this error instead of a battle.
  void ExpectRefused(const std::string& scene, const std::string& field) {
    engine.log().Clear();
    ASSERT_TRUE(engine.scenes().LoadNow(scene));
    const std::string file = (dir / (scene + ".json")).string();
    EXPECT_TRUE(engine.log().Contains(LogLevel::Error, file + ": field " + field)) << scene << ": " << LogText();
    EXPECT_EQ(engine.world().Find("InGameManager"), nullptr) << scene;
    EXPECT_EQ(engine.world().Find("NavMesh"), nullptr) << scene << ": nothing of the battle is left";
    EXPECT_EQ(engine.world().Find("GoalPoint"), nullptr) << scene;
    GameObject* message = engine.world().Find("Message");
    ASSERT_NE(message, nullptr) << scene;
    EXPECT_NE(message->GetComponent<Text>()->text.find(field), std::string::npos) << scene;
  }
  std::string LogText() {
    std::string all;
    for (const LogEntry& e : engine.log().Entries()) all += e.text + "\n";
    return all;
  }
};

TEST_F(StageScenesTest, ABrokenStageFileIsNamedAndShownInsteadOfABattle) {
  WriteStage("Stage_90", "\"m_life\": 5", "\"m_life\": \"five\"");
  WriteStage("Stage_91", "\"Enemy/Enemy_Crow\"", "\"Enemy/Nobody\"");
  RegisterStageScenes(engine, dir, kShippedContent);
  struct Case {
    const char* scene;
    const char* field;
  };
  for (const Case c : {Case{"Stage_90", "field m_life: expected a whole number"},
                       Case{"Stage_91", "m_enemy[0]: no template \"Enemy/Nobody\""}}) {
    engine.log().Clear();
    ASSERT_TRUE(engine.scenes().LoadNow(c.scene));
    const std::string file = (dir / (std::string(c.scene) + ".json")).string();
    EXPECT_TRUE(engine.log().Contains(LogLevel::Error, file)) << c.scene;
    EXPECT_TRUE(engine.log().Contains(LogLevel::Error, c.field)) << c.scene;
    EXPECT_EQ(engine.world().Find("InGameManager"), nullptr);
    GameObject* message = engine.world().Find("Message");
    ASSERT_NE(message, nullptr);
    EXPECT_NE(message->GetComponent<Text>()->text.find(c.field), std::string::npos);
    for (int i = 0; i < 10; ++i) engine.Tick(1.0 / 60);  // the notice runs without crashing
    // A player's way out: a tap on the screen's own button back to the stage select.
    GameObject* back = engine.world().Find("01_SelectLevel");
    ASSERT_NE(back, nullptr) << c.scene;
    const Rect r = dynamic_cast<RectTransform&>(back->transform()).screenBounds();
    Pointer& pointer = engine.Service<Pointer>();
    pointer.BeginFrame();
    pointer.Press({r.x + r.w / 2, r.y + r.h / 2});
    engine.Tick(1.0 / 60);
    pointer.BeginFrame();
    pointer.Release({r.x + r.w / 2, r.y + r.h / 2});
    for (int i = 0; i < 120 && engine.scenes().ActiveSceneName() != "01_SelectLevel"; ++i) {
      engine.Tick(1.0 / 60);
      pointer.BeginFrame();
    }
    EXPECT_EQ(engine.scenes().ActiveSceneName(), "01_SelectLevel") << c.scene;
  }
}

// The stage's own data is fine, but its enemies could not walk it or are no enemies.
TEST_F(StageScenesTest, AStageItsEnemiesCannotPlayIsRefusedNamingTheField) {
  using nlohmann::json;
  struct Case {
    const char* scene;
    std::function<void(json&)> change;
    const char* field;
  };
  const Case cases[] = {
      {"Stage_80", [](json& j) { j["m_enemyGene"]["m_waves"][0]["m_enemy"][1] = "UI/Canvas_Loading"; },
       "m_enemyGene.m_waves[0].m_enemy[1]: the template \"UI/Canvas_Loading\" is not an enemy"},
      {"Stage_81", [](json& j) { j["m_enemyGene"]["m_waves"][2]["m_enemy"][0] = "Effects/03_Smoke"; },
       "m_enemyGene.m_waves[2].m_enemy[0]: the template \"Effects/03_Smoke\" is not an enemy"},
      // A wall of rock from edge to edge: entry point 0 is cut off from the goal.
      {"Stage_82",
       [](json& j) {
         j["field"]["obstacles"].push_back({{"center", {0, 0}}, {"size", {1, 8}}});
       },
       "field.EnemyStartPoints[0]: no way from the entry point to the goal"},
      // Two pieces of ground; the waves use entry point 1 only, which is on the other piece.
      {"Stage_83",
       [](json& j) {
         j["field"]["walkable"] = {{{-11, -3}, {-1, -3}, {-1, 3}, {-11, 3}}, {{1, -3}, {11, -3}, {11, 3}, {1, 3}}};
         j["field"]["obstacles"] = json::array();
         for (json& wave : j["m_enemyGene"]["m_waves"]) wave["m_entryPoint"] = 1;
       },
       "field.EnemyStartPoints[1]: no way from the entry point to the goal"},
      // Entry point 3 is far off the ground, and a wave uses it.
      {"Stage_84",
       [](json& j) {
         j["field"]["EnemyStartPoints"][3] = {-10.5, 40};
         j["m_enemyGene"]["m_waves"][1]["m_entryPoint"] = 3;
       },
       "field.EnemyStartPoints[3]: the entry point is farther than 2 units from the walkable area"},
      // On the walkable polygon, but in the margin the agents' radius takes, deep behind a rock.
      {"Stage_85",
       [](json& j) {
         j["field"]["obstacles"] = {{{"center", {10.2, 1.5}}, {"size", {2.4, 2.4}}}};
         j["field"]["GoalPoint"] = {10.9, 0.2};
         j["field"]["obstacles"].push_back({{"center", {10.2, -1.4}}, {"size", {2.4, 2.4}}});
       },
       "field.GoalPoint: the goal is not within 1 unit of the walkable area"},
      // Narrower than an agent: nothing is left to walk on.
      {"Stage_86",
       [](json& j) {
         j["field"]["walkable"] = {{{-11, -0.3}, {11, -0.3}, {11, 0.3}, {-11, 0.3}}};
         j["field"]["obstacles"] = json::array();
       },
       "field.walkable: the navigation mesh cannot be built: Stage_86 field: no walkable area left"},
  };
  for (const Case& c : cases) WriteStage(c.scene, c.change);
  RegisterStageScenes(engine, dir, kShippedContent);
  for (const Case& c : cases) ASSERT_NO_FATAL_FAILURE(ExpectRefused(c.scene, c.field));
  // The shipped stage, changed in nothing, still builds after them.
  WriteStage("Stage_87", [](json&) {});
  RegisterStageScenes(engine, dir, kShippedContent);
  ASSERT_TRUE(engine.scenes().LoadNow("Stage_87"));
  EXPECT_NE(engine.world().Find("InGameManager"), nullptr) << LogText();
}

TEST_F(StageScenesTest, AnEnemyKindMayNotTakeThePlaceOfAnotherTemplate) {
  EnemyKind kind;
  kind.templatePath = "UI/Canvas_Loading";
  kind.m_name = "impostor";
  kind.sprite = "art/enemies/enemy_slime.svg";
  RegisterEnemyTemplates(engine, {kind});
  EXPECT_TRUE(engine.log().Contains(LogLevel::Error, "\"UI/Canvas_Loading\" is the path of another template"));
  EXPECT_FALSE(engine.Service<EnemyTemplateCatalog>().IsEnemy("UI/Canvas_Loading"));
  EXPECT_TRUE(engine.Service<EnemyTemplateCatalog>().IsEnemy("Enemy/Enemy_Slime"));
}

TEST_F(StageScenesTest, EveryStageFileInTheFolderIsAScene) {
  WriteStage("Stage_92", "", "");
  WriteStage("Stage_93", "", "");
  std::ofstream(dir / "notes.txt") << "not a stage";
  EXPECT_EQ(StageNames(dir), (std::vector<std::string>{"Stage_92", "Stage_93"}));
  RegisterStageScenes(engine, dir, kShippedContent);
  ASSERT_TRUE(engine.scenes().LoadNow("Stage_93"));
  EXPECT_NE(engine.world().Find("InGameManager"), nullptr);
  EXPECT_EQ(engine.log().Count(LogLevel::Error), 0);
}

}  // namespace
}  // namespace mamori

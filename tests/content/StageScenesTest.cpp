#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "content/BattleScene.h"
#include "content/Content.h"
#include "platform/core/Engine.h"
#include "platform/ui/Text.h"
#include "tests/support/TempFolder.h"

namespace mamori {
namespace {
namespace fs = std::filesystem;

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
};

TEST_F(StageScenesTest, ABrokenStageFileIsNamedAndShownInsteadOfABattle) {
  WriteStage("Stage_90", "\"m_life\": 5", "\"m_life\": \"five\"");
  WriteStage("Stage_91", "\"Enemy/Enemy_Crow\"", "\"Enemy/Nobody\"");
  RegisterStageScenes(engine, dir, dir);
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
  }
}

TEST_F(StageScenesTest, EveryStageFileInTheFolderIsAScene) {
  WriteStage("Stage_92", "", "");
  WriteStage("Stage_93", "", "");
  std::ofstream(dir / "notes.txt") << "not a stage";
  EXPECT_EQ(StageNames(dir), (std::vector<std::string>{"Stage_92", "Stage_93"}));
  RegisterStageScenes(engine, dir, dir);
  ASSERT_TRUE(engine.scenes().LoadNow("Stage_93"));
  EXPECT_NE(engine.world().Find("InGameManager"), nullptr);
  EXPECT_EQ(engine.log().Count(LogLevel::Error), 0);
}

}  // namespace
}  // namespace mamori

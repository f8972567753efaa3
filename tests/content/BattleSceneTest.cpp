/*
 * Runs shipped stages as live battles and compares what happens with the stage data read straight
 * from the same JSON files. One test plays a whole undefended battle frame by frame, following
 * enemies by object index from first sight to disappearance, and then checks how the game ended.
 * The other loads each stage in turn, runs two frames and compares the manager's lives and texts
 * with the file. Both load a scene before they ask for the manager.
 */
#include <gtest/gtest.h>

#include <map>

#include "battle/StageData.h"
#include "content/TutorialContent.h"
#include "platform/nav/NavMeshDef.h"
#include "platform/render/MeshRenderer.h"
#include "tests/battle/BattleWorld.h"

namespace mamori {
namespace {
using namespace mamori::test;

struct BattleSceneTest : BattleWorld {};

// Nobody defends: every enemy walks round the rocks to the goal until the
// lives run out.
TEST_F(BattleSceneTest, Stage01WithoutFriendsIsLostWithEveryEnemyWalkingRoundTheObstacles) {
  const StageData stage = LoadStageData(ContentDir() + "/stages/Stage_01.json", ContentDir());
  // Agents keep their radius (0.5) off the rocks, a little less at the corners.
  std::vector<NavPolygon> rocks;
  // The 0.6 is added to each whole side length: a 2 by 3 box is tested as 2.6 by 3.6.
  for (const FieldObstacle& o : stage.field.obstacles)
    rocks.push_back(NavPolygon::Box(o.box.center, o.box.size + glm::vec2(0.6f), o.box.rotation));
  ASSERT_FALSE(rocks.empty());
  const glm::vec3 goal{stage.field.goal.x, 0, stage.field.goal.y};

  ASSERT_TRUE(engine.scenes().LoadNow("Stage_01"));
  // Nobody plays, so nobody would read the tutorial, which holds the game until read.
  SwitchOffBattleTutorial(engine);
  struct Walk {
    glm::vec3 from;
    glm::vec3 last;
    float farthest = 0;
  };
  std::map<uint32_t, Walk> walks;  // by object index, live ones
  int atGoal = 0;
  int lives = stage.m_life;
  const double limit = 180;
  while (engine.scenes().ActiveSceneName() == "Stage_01" && Now() < limit) {
    Frame();
    // Frame() can itself change the scene. Leaving here keeps lives at the last value read while
    // the stage was active.
    if (engine.scenes().ActiveSceneName() != "Stage_01") break;
    lives = manager()->m_life;
    std::map<uint32_t, Walk> now;
    for (mbEnemyBehaviour* e : Enemies()) {
      const glm::vec3 p = e->transform().position();
      for (size_t i = 0; i < rocks.size(); ++i)
        ASSERT_FALSE(rocks[i].Contains({p.x, p.z})) << e->gameObject().name() << " inside obstacle " << i << " at "
                                                    << p.x << ", " << p.z << ", " << Now() << " s";
      auto it = walks.find(e->gameObject().id().index);
      // A new enemy starts from the place it is first seen, so farthest is a straight-line
      // distance from there, not the length of its walk.
      Walk w = it == walks.end() ? Walk{p, p} : it->second;
      w.last = p;
      w.farthest = std::max(w.farthest, glm::distance(p, w.from));
      now[e->gameObject().id().index] = w;
    }
    // Who left the field this frame left it at the goal: nobody shoots here.
    for (auto& [index, w] : walks)
      if (!now.count(index)) {
        ++atGoal;
        // The position is from the last frame the enemy was seen, so it only has to be near the
        // goal. Height is left out.
        EXPECT_LT(glm::distance(glm::vec2(w.last.x, w.last.z), glm::vec2(goal.x, goal.z)), 1.1f);
        EXPECT_GT(w.farthest, 15) << "walked from the entry point";
      }
    walks = std::move(now);
  }
  EXPECT_LT(Now(), limit) << "the battle ends in bounded time";
  EXPECT_EQ(engine.scenes().ActiveSceneName(), "09_GameOver");
  // Each arrival costs one life, so arrivals must equal the starting lives.
  EXPECT_EQ(atGoal, stage.m_life);
  EXPECT_EQ(lives, 0);
  EXPECT_EQ(mbInGameManager::s_lastStageScene, "Stage_01");
  EXPECT_FALSE(SavedFile().count("Stage_01_clear"));
}

TEST_F(BattleSceneTest, EveryShippedStageBuildsABattle) {
  for (const std::string& name : StageNames(ContentDir() + "/stages")) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(engine.scenes().LoadNow(name));
    Frames(2);
    ASSERT_NE(manager(), nullptr);
    // The log is not cleared between stages, so an error from one stage also fails those after it.
    EXPECT_EQ(engine.log().Count(LogLevel::Error), 0);
    const StageData stage = LoadStageData(ContentDir() + "/stages/" + name + ".json", ContentDir());
    EXPECT_EQ(manager()->m_life, stage.m_life);
    EXPECT_EQ(manager()->m_lifeText->text, std::to_string(stage.m_life));
    EXPECT_EQ(manager()->m_costText->text, std::to_string(stage.m_cost));
    EXPECT_EQ(manager()->m_remindWaveText->text, std::to_string(stage.waves.m_waves.size()))
        << "the spawner counted the waves before the screen showed them";
    EXPECT_FALSE(manager()->m_clearUI->activeSelf());
    for (GameObject* go : engine.world().FindAllWithTag("HideRuntime"))
      if (auto* mesh = go->GetComponent<MeshRenderer>()) {
        EXPECT_FALSE(mesh->enabled()) << go->name();
      }
  }
}

}  // namespace
}  // namespace mamori

// The route preview draws the navigation's path from the coming wave's entry
// to the goal, around what blocks the way, and fades once the wave is out.
#include <gtest/gtest.h>

#include <cmath>

#include "battle/mbRoutePreview.h"
#include "platform/render/SpriteRenderer.h"
#include "tests/battle/BattleWorld.h"

namespace mamori {
namespace {
using namespace mamori::test;

struct RoutePreviewTest : BattleWorld {
  mbRoutePreview* preview() {
    GameObject* go = engine.world().Find("RoutePreview");
    return go ? go->GetComponent<mbRoutePreview>() : nullptr;
  }
};

// Entry 0 stands at (-8, 0), the goal at (8, 0); a wall across the middle
// leaves a gap only at one side.
TEST_F(RoutePreviewTest, TheDotsFollowTheNavigationsRouteAroundAnObstacle) {
  struct Case {
    const char* name;
    bool wall;
  };
  for (const Case& c : {Case{"Stage_Open", false}, Case{"Stage_Wall", true}}) {
    SCOPED_TRACE(c.name);
    StageData s = SmallStage(c.name);
    // The wall spans z from -5 to 3: the way round is through z 3 to 5.
    if (c.wall) s.field.obstacles.push_back({GroundBox{{0, -1}, {2, 8}, 0}, "", 1});
    s.waves.m_waves = {MakeWave(8, EntryPoint::Zero, {"Test/Still"})};
    ASSERT_NO_FATAL_FAILURE(Play(s));
    Seconds(1);
    ASSERT_NE(preview(), nullptr);
    EXPECT_GT(preview()->Alpha(0), 0.9f);
    const std::vector<glm::vec3> dots = preview()->DotPositions(0);
    ASSERT_GT(dots.size(), 15u);
    float widest = 0;
    for (const glm::vec3& d : dots) {
      if (c.wall) {
        EXPECT_FALSE(std::abs(d.x) < 1 && d.z < 3) << d.x << ", " << d.z;
      }
      widest = std::max(widest, d.z);
    }
    if (c.wall) {
      EXPECT_GT(widest, 3);
    } else {
      EXPECT_LT(widest, 0.1f);
    }
    // From the entry to the goal.
    const std::vector<glm::vec3>& route = preview()->Route(0);
    ASSERT_GE(route.size(), 2u);
    EXPECT_LT(glm::distance(route.front(), glm::vec3(-8, 0, 0)), 0.5f);
    EXPECT_LT(glm::distance(route.back(), glm::vec3(8, 0, 0)), 0.5f);
    // Other entries show nothing.
    EXPECT_TRUE(preview()->DotPositions(2).empty());
  }
}

TEST_F(RoutePreviewTest, ShownBeforeEachWaveAndFadedOnceItsFirstEnemyHasWalked) {
  StageData s = SmallStage("Stage_Fade");
  s.waves.m_waves = {MakeWave(2, EntryPoint::Zero, {"Test/Still"}), MakeWave(20, EntryPoint::Three, {"Test/Still"})};
  ASSERT_NO_FATAL_FAILURE(Play(s));
  Seconds(1);
  EXPECT_GT(preview()->Alpha(0), 0.9f);  // the whole first countdown
  EXPECT_EQ(preview()->Alpha(3), 0);
  Seconds(3);  // the first wave is out and its enemy appeared a second later
  EXPECT_GT(preview()->Alpha(0), 0.9f);
  Seconds(3);  // 5 s after the send: past its enemy's walk and the fade
  EXPECT_EQ(preview()->Alpha(0), 0);
  EXPECT_TRUE(preview()->DotPositions(0).empty());
  // The second wave's route comes up in its last seconds, from its own entry.
  EXPECT_EQ(preview()->Alpha(3), 0);
  Seconds(11);  // 4 s before it is sent
  EXPECT_GT(preview()->Alpha(3), 0.9f);
  EXPECT_FALSE(preview()->DotPositions(3).empty());
}

}  // namespace
}  // namespace mamori

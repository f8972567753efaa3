/*
 * Builds navigation meshes straight from field definitions, without an engine, and checks the
 * paths, nearest points, raycasts and build errors they give. A build returns a result that holds
 * either a mesh or an error text, so each test that needs the mesh asserts ok before taking the
 * value. The expected coordinates come from the field's edges moved by the agent radius of 0.5,
 * with a tolerance for the mesh's coarser outline. With and Square put together the faulty
 * definitions that BrokenField feeds to the build.
 */
#include "platform/nav/NavMesh.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/platform/nav/NavField.h"

namespace mamori {
namespace {

using navtest::Field;
using navtest::InObstacle;

struct ObstacleCase {
  const char* name;
  NavPolygon obstacle;
  glm::vec3 from, to;
  // Upper bound for the way round, tight enough to catch a needless detour.
  float maxLength;
};

// GoogleTest finds this by argument type, so it must share the namespace of ObstacleCase; failures
// then show the case's name and not its raw bytes.
void PrintTo(const ObstacleCase& c, std::ostream* os) { *os << c.name; }

class PathAroundObstacle : public ::testing::TestWithParam<ObstacleCase> {};

// Every point of the path keeps most of the agent radius from the obstacle:
// the mesh was cut by the obstacle and eroded by the radius.
TEST_P(PathAroundObstacle, NeverEntersIt) {
  const ObstacleCase& c = GetParam();
  NavMeshDef def;
  def.source = c.name;
  def.walkable.push_back(NavPolygon::Rect({-10, -6}, {10, 6}));
  def.obstacles.push_back(c.obstacle);
  auto built = NavMesh::Build(def);
  ASSERT_TRUE(built.ok()) << built.error();
  NavPath path = built.value()->FindPath(c.from, c.to);
  ASSERT_EQ(path.status, NavPath::Status::Complete);
  // A path with two corners is just start and end, so at least one bend is needed.
  ASSERT_GE(path.corners.size(), 3u) << "a straight line would cross the obstacle";
  EXPECT_NEAR(path.corners.front().x, c.from.x, 1e-3);
  EXPECT_NEAR(path.corners.back().x, c.to.x, 1e-3);
  EXPECT_NEAR(path.corners.back().z, c.to.z, 1e-3);
  // Corners alone could be clear while the line between them cuts through the obstacle, so 51
  // points are checked on each segment, both ends included. The margin of 0.3 leaves 0.2 of the
  // radius for the outline's inaccuracy.
  for (size_t i = 1; i < path.corners.size(); ++i)
    for (int s = 0; s <= 50; ++s) {
      glm::vec3 p = glm::mix(path.corners[i - 1], path.corners[i], s / 50.0f);
      ASSERT_FALSE(InObstacle(def, p, 0.3f)) << "segment " << i << " at (" << p.x << ", " << p.z << ")";
    }
  // Longer than straight, but not by a detour the wrong way round.
  EXPECT_GT(path.Length(), glm::distance(c.from, c.to));
  // For the box, grown by the radius to x -1.5 to 1.5 and z -3.5 to 3.5, the way is about 5.4 + 3
  // + 6.0 = 14.4, against 12 straight.
  EXPECT_LT(path.Length(), c.maxLength);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, PathAroundObstacle,
    ::testing::Values(ObstacleCase{"box", NavPolygon::Box({0, 0}, {2, 6}), {-6, 0, 0.5f}, {6, 0, -0.5f}, 15},
                      ObstacleCase{"turned_box", NavPolygon::Box({0, 0}, {1, 8}, 35), {-6, 0, 0}, {6, 0, 0}, 15},
                      // A U open towards the start: the way out leads back past its arms.
                      ObstacleCase{"concave_u",
                                   NavPolygon{{{-1, -4}, {2, -4}, {2, 4}, {-1, 4}, {-1, 3}, {1, 3}, {1, -3}, {-1, -3}}},
                                   {0, 0, 0}, {6, 0, 0}, 15}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(NavMesh, ErodesByTheAgentRadius) {
  auto built = NavMesh::Build(Field());
  ASSERT_TRUE(built.ok()) << built.error();
  const NavMesh& mesh = *built.value();
  glm::vec3 p;
  // From outside the field's edge and from inside the wall, the nearest
  // walkable point is about a radius clear of them.
  ASSERT_TRUE(mesh.NearestPoint({-10.5f, 0, 4}, &p, 2));
  // The field's left edge at -10 plus the radius of 0.5.
  EXPECT_NEAR(p.x, -9.5f, 0.15f);
  // Slightly right of the wall's middle, so that its right side, at 0.75, is clearly the nearer
  // one.
  ASSERT_TRUE(mesh.NearestPoint({0.5f, 0, 0}, &p, 2));
  EXPECT_NEAR(p.x, 0.75f + 0.5f, 0.15f);
  // This point lies 20 past the field's right edge, ten times the 2 given to the call.
  EXPECT_FALSE(mesh.NearestPoint({30, 0, 0}, &p, 2));
}

TEST(NavMesh, RaycastStopsAtTheWallAndPassesWhereClear) {
  auto built = NavMesh::Build(Field());
  ASSERT_TRUE(built.ok()) << built.error();
  glm::vec3 hit;
  // False means the ray was stopped, and hit then holds the place: the wall's left side at -0.75
  // less the radius, so -1.25. The second ray, at z 5, passes the wall's end at 3.5 with more than
  // a radius to spare.
  EXPECT_FALSE(built.value()->Raycast({-3, 0, 0}, {3, 0, 0}, &hit));
  EXPECT_NEAR(hit.x, -1.25f, 0.15f);
  EXPECT_TRUE(built.value()->Raycast({-3, 0, 5}, {3, 0, 5}));
}

// The gap between the islands runs from x -2 to 2. The path must still lead somewhere useful: to
// the first island's edge at -2 less the radius, so -2.5.
TEST(NavMesh, UnreachableDestinationGivesAPartialPathToTheNearestPoint) {
  NavMeshDef def;
  def.source = "islands";
  def.walkable.push_back(NavPolygon::Rect({-10, -3}, {-2, 3}));
  def.walkable.push_back(NavPolygon::Rect({2, -3}, {10, 3}));
  auto built = NavMesh::Build(def);
  ASSERT_TRUE(built.ok()) << built.error();
  NavPath path = built.value()->FindPath({-6, 0, 0}, {6, 0, 0});
  EXPECT_EQ(path.status, NavPath::Status::Partial);
  ASSERT_FALSE(path.corners.empty());
  EXPECT_NEAR(path.corners.back().x, -2.5f, 0.15f);
}

struct BadCase {
  const char* name;
  NavMeshDef def;
  // Only a part of the error text; the test looks for it anywhere in the message.
  const char* message;
};

void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

class BrokenField : public ::testing::TestWithParam<BadCase> {};

TEST_P(BrokenField, IsAClearError) {
  // A copy, since the parameter is const and the source name has to be set. The name must then
  // appear in front of every error, so that a log line tells which field is broken.
  NavMeshDef def = GetParam().def;
  def.source = "Stage_99 field";
  auto built = NavMesh::Build(def);
  EXPECT_FALSE(built.ok());
  EXPECT_NE(built.error().find("Stage_99 field: "), std::string::npos) << built.error();
  EXPECT_NE(built.error().find(GetParam().message), std::string::npos) << built.error();
}

// Sets no source, as the test fills that in. An empty walkable list is a valid argument here and
// makes the first bad case.
NavMeshDef With(std::vector<NavPolygon> walkable, std::vector<NavPolygon> obstacles = {}, float cellSize = 0.1f) {
  NavMeshDef def;
  def.walkable = std::move(walkable);
  def.obstacles = std::move(obstacles);
  def.cellSize = cellSize;
  return def;
}

// A sound 4 x 4 field, so that only the radius or the ground height given can make the build fail.
NavMeshDef Square(float agentRadius, float groundY = 0) {
  NavMeshDef def = With({NavPolygon::Rect({0, 0}, {4, 4})});
  def.agentRadius = agentRadius;
  def.groundY = groundY;
  return def;
}

// Each case breaks one thing, and the message names the list and the index at fault where there is
// one. Two of the sizes worked out: a strip 0.8 wide loses 0.5 on both sides, so nothing is left
// to walk on, and a square of 1e6 with cells of 0.1 needs 1e7 cells along each side.
INSTANTIATE_TEST_SUITE_P(
    Inputs, BrokenField,
    ::testing::Values(
        BadCase{"no_walkable", With({}), "no walkable area"},
        BadCase{"two_points", With({NavPolygon{{{0, 0}, {1, 1}}}}), "walkable[0] has 2 points"},
        BadCase{"flat", With({NavPolygon{{{0, 0}, {1, 1}, {2, 2}}}}), "walkable[0] has no area"},
        BadCase{"nan", With({NavPolygon::Rect({0, 0}, {4, 4}), NavPolygon{{{0, 0}, {NAN, 1}, {2, 0}}}}),
                "walkable[1] point 1 is not a number"},
        BadCase{"bad_obstacle", With({NavPolygon::Rect({0, 0}, {4, 4})}, {NavPolygon{{{1, 1}}}}),
                "obstacles[0] has 1 points"},
        BadCase{"all_covered", With({NavPolygon::Rect({0, 0}, {4, 4})}, {NavPolygon::Rect({-1, -1}, {5, 5})}),
                "obstacles cover all of walkable"},
        BadCase{"too_narrow", With({NavPolygon::Rect({0, 0}, {20, 0.8f})}), "too narrow"},
        BadCase{"cell_size", With({NavPolygon::Rect({0, 0}, {4, 4})}, {}, 0), "cellSize"},
        BadCase{"endless_cells", With({NavPolygon::Rect({0, 0}, {4, 4})}, {}, INFINITY), "cellSize"},
        // Sizes that overflow Recast's int grid or ask for absurd memory are
        // refused before anything is allocated.
        BadCase{"far_apart", With({NavPolygon{{{-1e30f, -1e30f}, {1e30f, -1e30f}, {1e30f, 1e30f}}}}),
                "walkable[0] point 0 (-1e+30, -1e+30) is outside -1e+06 to 1e+06"},
        BadCase{"far_away", With({NavPolygon::Rect({0, 0}, {4, 4}), NavPolygon::Rect({1e30f, 0}, {3e38f, 3e38f})}),
                "walkable[1] point 0 (1e+30, 0) is outside"},
        BadCase{"far_obstacle",
                With({NavPolygon::Rect({0, 0}, {4, 4})}, {NavPolygon::Rect({-1e30f, -1e30f}, {1e30f, 1e30f})}),
                "obstacles[0] point 0"},
        BadCase{"too_many_cells", With({NavPolygon::Rect({-5e5f, -5e5f}, {5e5f, 5e5f})}),
                "too large for cellSize 0.1 (1e+07 x 1e+07 cells, at most 16000000)"},
        BadCase{"huge_radius", Square(1e30f), "agentRadius must be from 0 to 100 times cellSize (10), is 1e+30"},
        BadCase{"endless_radius", Square(INFINITY), "agentRadius"},
        BadCase{"ground_far_up", Square(0.5f, 1e30f), "groundY must be within"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace mamori

/*
 * Checks triangulation by area instead of by a fixed list of triangles, so any valid way of
 * cutting a polygon passes. Each result is a triple of indices into the input polygon.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/render/Triangulate.h"

namespace mamori {
namespace {

// Sums the cross products of neighbouring corners, closing the ring with the modulo. The result is
// positive for counter-clockwise corners and negative for clockwise ones. An empty polygon never
// enters the loop, so the modulo never sees zero.
float SignedArea(const std::vector<glm::vec2>& p) {
  float a = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    const glm::vec2& u = p[i];
    const glm::vec2& v = p[(i + 1) % p.size()];
    a += u.x * v.y - v.x * u.y;
  }
  return a / 2;
}

TEST(TriangulateTest, TrianglesCoverThePolygonExactlyOnce) {
  struct Case {
    const char* name;
    std::vector<glm::vec2> polygon;
    // A simple polygon of n corners gives n - 2 triangles, and corners on a straight run count
    // too: the square with one extra corner has five, so three.
    size_t triangles;
  };
  const Case cases[] = {
      {"triangle", {{0, 0}, {2, 0}, {0, 1}}, 1},
      {"square, counter-clockwise", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 2},
      {"square, clockwise", {{0, 0}, {0, 1}, {1, 1}, {1, 0}}, 2},
      {"L-shaped walkway", {{0, 0}, {4, 0}, {4, 1}, {1, 1}, {1, 3}, {0, 3}}, 4},
      {"U-shaped field", {{0, 0}, {5, 0}, {5, 4}, {4, 4}, {4, 1}, {1, 1}, {1, 4}, {0, 4}}, 6},
      {"corner on a straight edge", {{0, 0}, {1, 0}, {2, 0}, {2, 2}, {0, 2}}, 3},
      {"corner in the middle of a straight run", {{0, 0}, {1, 0}, {1, 1}, {1, 2}, {0, 2}, {0, 1}}, 4},
      {"two corners", {{0, 0}, {1, 1}}, 0},
      {"nothing", {}, 0},
  };
  for (const Case& c : cases) {
    auto tris = Triangulate(c.polygon);
    EXPECT_EQ(tris.size(), c.triangles) << c.name;
    float covered = 0;
    for (const auto& t : tris) {
      std::vector<glm::vec2> tri = {c.polygon[t[0]], c.polygon[t[1]], c.polygon[t[2]]};
      float a = SignedArea(tri);
      // Strictly positive, so a flat triangle made of three corners in line fails as well.
      EXPECT_GT(a, 0) << c.name << ": triangles turn counter-clockwise";
      covered += a;
    }
    // The absolute value is for clockwise input, whose own area is negative although its triangles
    // are turned the other way. The L must come to 4 + 2 = 6.
    EXPECT_NEAR(covered, std::abs(SignedArea(c.polygon)), 1e-5f) << c.name;
  }
}

}  // namespace
}  // namespace mamori

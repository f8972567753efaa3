#pragma once
// A battle-sized field for the navigation tests: 20 x 12 on the ground with
// a wall in the middle, a turned box and a post, four entry points on the
// left and top and a goal on the right.
#include <array>
#include <cmath>
#include <glm/glm.hpp>

#include "platform/nav/NavMeshDef.h"

namespace mamori::navtest {

inline NavMeshDef Field() {
  NavMeshDef def;
  def.source = "test field";
  def.walkable.push_back(NavPolygon::Rect({-10, -6}, {10, 6}));
  def.obstacles.push_back(NavPolygon::Box({0, 0}, {1.5f, 7.0f}));          // wall with gaps above and below
  def.obstacles.push_back(NavPolygon::Box({-5, 2.5f}, {3.0f, 1.0f}, 30));  // turned box
  def.obstacles.push_back(NavPolygon::Box({5, -2}, {1.0f, 3.0f}));         // post before the goal
  return def;
}

inline const std::array<glm::vec3, 4> kEntries = {
    glm::vec3(-9, 0, -5), glm::vec3(-9, 0, 0), glm::vec3(-9, 0, 5), glm::vec3(-3, 0, 5.2f)};
inline const glm::vec3 kGoal(9, 0, 0);

// Inside one of the def's obstacles grown by `margin`: sampled around each point.
inline bool InObstacle(const NavMeshDef& def, glm::vec3 p, float margin = 0) {
  const glm::vec2 q(p.x, p.z);
  for (const auto& o : def.obstacles) {
    if (o.Contains(q)) return true;
    if (margin > 0)
      for (int k = 0; k < 16; ++k) {
        float a = k * 6.2831853f / 16;
        if (o.Contains(q + margin * glm::vec2(std::cos(a), std::sin(a)))) return true;
      }
  }
  return false;
}

}  // namespace mamori::navtest

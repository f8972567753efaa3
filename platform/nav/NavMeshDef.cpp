/*
 * Makes the ground outlines a navigation mesh is built from, as corner points in (x, z), and tests
 * points against them.
 */
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Maths.h"
#include "platform/nav/NavMeshDef.h"

namespace mamori {

NavPolygon NavPolygon::Rect(glm::vec2 min, glm::vec2 max) {
  return NavPolygon{{{min.x, min.y}, {max.x, min.y}, {max.x, max.y}, {min.x, max.y}}};
}

NavPolygon NavPolygon::Box(glm::vec2 center, glm::vec2 size, float yawDegrees) {
  glm::quat q = maths::AngleAxis(glm::radians(yawDegrees), glm::vec3(0, 1, 0));
  glm::vec2 h = size * 0.5f;
  NavPolygon out;
  for (glm::vec2 corner : {glm::vec2(-h.x, -h.y), glm::vec2(h.x, -h.y), glm::vec2(h.x, h.y), glm::vec2(-h.x, h.y)}) {
    glm::vec3 p = q * glm::vec3(corner.x, 0, corner.y);
    out.points.push_back(center + glm::vec2(p.x, p.z));
  }
  return out;
}

// Even-odd crossing test; works for concave polygons too.
bool NavPolygon::Contains(glm::vec2 p) const {
  bool inside = false;
  size_t n = points.size();
  // j trails i, starting at the last point, so the closing edge counts too; without points the
  // loop never runs.
  for (size_t i = 0, j = n - 1; i < n; j = i++) {
    const glm::vec2& a = points[i];
    const glm::vec2& b = points[j];
    // An edge level in y fails the first test, so the division never sees zero.
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
  }
  return inside;
}

}  // namespace mamori

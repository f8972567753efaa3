#pragma once
// Small geometry shared by the collider shapes; internal to physics.
#include <cmath>

#include <glm/glm.hpp>

namespace mamori::shape {

// Length of each column of the linear part: the world scale of each local axis.
inline glm::vec3 AxisScales(const glm::mat4& m) {
  return {glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))};
}

// Entry distance of a ray (unit direction) starting outside a ball; false if
// the ball is missed or lies behind. Measured from the point of closest
// approach, so a small ball far away keeps its precision.
inline bool RayBall(const glm::vec3& origin, const glm::vec3& dir, const glm::vec3& center, float radius,
                    float& t) {
  glm::vec3 oc = origin - center;
  float b = glm::dot(oc, dir);
  if (b > 0 && glm::dot(oc, oc) > radius * radius) return false;
  glm::vec3 q = oc - b * dir;
  float h = radius * radius - glm::dot(q, q);
  if (h < 0) return false;
  t = -b - std::sqrt(h);
  if (t < 0) t = 0;  // rounding for a start on the surface
  return true;
}

}  // namespace mamori::shape

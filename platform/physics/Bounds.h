#pragma once
// An axis-aligned box in world space: the cheap outline the ray casts test
// before a collider's exact shape. A plain value owned by its collider.
#include <glm/glm.hpp>

namespace mamori {

struct Bounds {
  glm::vec3 min{0.0f};
  glm::vec3 max{0.0f};

  glm::vec3 center() const { return (min + max) * 0.5f; }
  glm::vec3 size() const { return max - min; }
  bool Contains(const glm::vec3& p) const {
    return p.x >= min.x && p.y >= min.y && p.z >= min.z && p.x <= max.x && p.y <= max.y && p.z <= max.z;
  }
};

}  // namespace mamori

#pragma once
// What a ray cast reports: the collider hit, where, the surface normal there
// and the distance along the ray. Filled by Physics; valid within one call.
#include <glm/glm.hpp>

namespace mamori {

class Collider;
class GameObject;
class Transform;

struct RaycastHit {
  Collider* collider = nullptr;
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};
  float distance = 0;

  GameObject* gameObject() const;
  Transform* transform() const;
};

}  // namespace mamori

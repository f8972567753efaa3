#pragma once
// Marks an object as a moving body for the physics queries. The game only
// caches it; ray casts use colliders, not bodies.
#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace mamori {

class Rigidbody : public Component {
 public:
  bool isKinematic = true;
  glm::vec3 velocity{0.0f};
};

}  // namespace mamori

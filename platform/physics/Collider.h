#pragma once
// Base of the ray-cast shapes. A collider counts while it is enabled on an
// active object: it joins the engine's Physics registry on enable and leaves
// on disable or destruction. Shapes follow the object's world matrix
// (position, axes, scale) and use the object's layer. Owned by its GameObject.
#include <cstdint>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/physics/Bounds.h"
#include "platform/physics/Ray.h"
#include "platform/physics/RaycastHit.h"

namespace mamori {

class Collider : public Component {
 public:
  // The world-space box around the shape, brought up to date first.
  const Bounds& bounds();
  // This collider alone. `ray.direction` must be unit length. A ray that
  // starts inside the shape hits it at distance 0, at its origin, with the
  // normal facing back along the ray.
  bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance);

  void OnEnable() final;
  void OnDisable() final;

 protected:
  // Subclasses call this from their setters.
  void ShapeChanged();
  // Recomputes the world-space shape and `worldBounds_` from the object's
  // world matrix; returns false for a shape squashed flat by a zero scale.
  virtual bool Rebuild(const glm::mat4& localToWorld) = 0;
  // Entry distance into the world-space shape, for a ray starting outside.
  virtual bool IntersectWorld(const Ray& ray, float maxDistance, float& distance, glm::vec3& normal) const = 0;
  // True when the point lies inside (or on) the world-space shape.
  virtual bool ContainsWorld(const glm::vec3& point) const = 0;

  Bounds worldBounds_;

 private:
  friend class Physics;
  // Brings the cached world shape up to date; false when it is degenerate.
  bool Sync();
  bool TestSynced(const Ray& ray, float maxDistance, RaycastHit& hit);

  glm::mat4 syncedMatrix_{0.0f};
  bool synced_ = false;
  bool valid_ = false;
  int32_t registrySlot_ = -1;
};

}  // namespace mamori

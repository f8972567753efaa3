#pragma once
// A sphere collider around `center` (local space). The radius grows with the
// largest of the object's three world scales, so it stays a sphere.
// Owned by its GameObject.
#include <glm/glm.hpp>

#include "platform/physics/Collider.h"

namespace mamori {

class SphereCollider : public Collider {
 public:
  const glm::vec3& center() const { return center_; }
  void SetCenter(const glm::vec3& center) { center_ = center, ShapeChanged(); }
  float radius() const { return radius_; }
  void SetRadius(float radius) { radius_ = radius, ShapeChanged(); }

 protected:
  bool Rebuild(const glm::mat4& localToWorld) override;
  bool IntersectWorld(const Ray& ray, float maxDistance, float& distance, glm::vec3& normal) const override;
  bool ContainsWorld(const glm::vec3& point) const override;

 private:
  glm::vec3 center_{0.0f};
  float radius_ = 0.5f;
  glm::vec3 worldCenter_{0.0f};
  float worldRadius_ = 0;
};

}  // namespace mamori

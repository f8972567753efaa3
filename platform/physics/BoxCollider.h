#pragma once
// A box collider: `size` edges around `center`, both in the object's local
// space, so the box turns and stretches with the object. Owned by its GameObject.
#include <glm/glm.hpp>

#include "platform/physics/Collider.h"

namespace mamori {

class BoxCollider : public Collider {
 public:
  const glm::vec3& center() const { return center_; }
  void SetCenter(const glm::vec3& center) { center_ = center, ShapeChanged(); }
  const glm::vec3& size() const { return size_; }
  void SetSize(const glm::vec3& size) { size_ = size, ShapeChanged(); }

 protected:
  bool Rebuild(const glm::mat4& localToWorld) override;
  bool IntersectWorld(const Ray& ray, float maxDistance, float& distance, glm::vec3& normal) const override;
  bool ContainsWorld(const glm::vec3& point) const override;

 private:
  glm::vec3 center_{0.0f};
  glm::vec3 size_{1.0f};
  // The test runs in local space, where the box is axis aligned; the ray's
  // parameter is the same in both spaces, so distances stay in world units.
  glm::mat4 worldToLocal_{1.0f};
  glm::mat3 normalToWorld_{1.0f};
  glm::vec3 localMin_{0.0f};
  glm::vec3 localMax_{0.0f};
};

}  // namespace mamori

#pragma once
// A capsule collider: a segment along one local axis swept by the radius, of
// total length `height` including both round ends, around `center`. Scaled
// by the world scale along its axis (height) and the larger of the other two
// (radius); shorter than its width it is a sphere. Owned by its GameObject.
#include <cstdint>

#include <glm/glm.hpp>

#include "platform/physics/Collider.h"

namespace mamori {

enum class CapsuleAxis : uint8_t { X = 0, Y = 1, Z = 2 };

class CapsuleCollider : public Collider {
 public:
  const glm::vec3& center() const { return center_; }
  void SetCenter(const glm::vec3& center) { center_ = center, ShapeChanged(); }
  float radius() const { return radius_; }
  void SetRadius(float radius) { radius_ = radius, ShapeChanged(); }
  float height() const { return height_; }
  void SetHeight(float height) { height_ = height, ShapeChanged(); }
  CapsuleAxis direction() const { return direction_; }
  void SetDirection(CapsuleAxis axis) { direction_ = axis, ShapeChanged(); }

 protected:
  bool Rebuild(const glm::mat4& localToWorld) override;
  bool IntersectWorld(const Ray& ray, float maxDistance, float& distance, glm::vec3& normal) const override;
  bool ContainsWorld(const glm::vec3& point) const override;

 private:
  glm::vec3 ClosestOnSegment(const glm::vec3& p) const;

  glm::vec3 center_{0.0f};
  float radius_ = 0.5f;
  float height_ = 2;
  CapsuleAxis direction_ = CapsuleAxis::Y;
  glm::vec3 a_{0.0f};  // ends of the inner segment, world space
  glm::vec3 b_{0.0f};
  float worldRadius_ = 0;
};

}  // namespace mamori

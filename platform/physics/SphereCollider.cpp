/*
 * Turns a local sphere into a cached world centre, radius and bounds, which the ray and
 * containment tests read, so Rebuild has to run before them.
 */
#include "platform/physics/SphereCollider.h"

#include <algorithm>

#include "platform/physics/ShapeMath.h"

namespace mamori {

bool SphereCollider::Rebuild(const glm::mat4& m) {
  glm::vec3 s = shape::AxisScales(m);
  float scale = std::max({s.x, s.y, s.z});
  if (!(scale > 0)) return false;
  worldCenter_ = glm::vec3(m * glm::vec4(center_, 1));
  // Scales of 1, 3 and 2 turn a radius of 0.5 into 1.5.
  worldRadius_ = std::abs(radius_) * scale;
  worldBounds_ = {worldCenter_ - worldRadius_, worldCenter_ + worldRadius_};
  return true;
}

bool SphereCollider::IntersectWorld(const Ray& ray, float maxDistance, float& distance, glm::vec3& normal) const {
  float t;
  if (!shape::RayBall(ray.origin, ray.direction, worldCenter_, worldRadius_, t) || t > maxDistance) return false;
  distance = t;
  glm::vec3 n = ray.GetPoint(t) - worldCenter_;
  float len = glm::length(n);
  // A ray starting exactly at the centre has no outward direction, so the normal faces back along
  // it.
  normal = len > 0 ? n / len : -ray.direction;
  return true;
}

bool SphereCollider::ContainsWorld(const glm::vec3& point) const {
  glm::vec3 d = point - worldCenter_;
  return glm::dot(d, d) <= worldRadius_ * worldRadius_;
}

}  // namespace mamori

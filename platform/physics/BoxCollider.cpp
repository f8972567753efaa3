/*
 * Tests rays and points against a box by carrying them into its local space. Rebuild caches the
 * inverse matrix, the local limits and the world bounds, and the two tests read that cache, so it
 * must have succeeded for the current matrix first.
 */
#include "platform/physics/BoxCollider.h"

#include <cmath>
#include <limits>

namespace mamori {

bool BoxCollider::Rebuild(const glm::mat4& m) {
  glm::mat3 linear(m);
  // Written as a negated comparison so that a NaN determinant is refused too; the cached shape is
  // then left untouched.
  if (!(std::abs(glm::determinant(linear)) > 1e-12f)) return false;
  glm::vec3 half = glm::abs(size_) * 0.5f;
  localMin_ = center_ - half;
  localMax_ = center_ + half;
  worldToLocal_ = glm::inverse(m);
  // The inverse transpose keeps normals perpendicular to their faces under uneven scale.
  normalToWorld_ = glm::transpose(glm::inverse(linear));
  glm::vec3 c = glm::vec3(m * glm::vec4(center_, 1));
  glm::vec3 extent(0.0f);
  // Sums each edge's reach along the world axes: a unit cube turned 45 degrees about y reaches
  // 0.354 + 0.354 = 0.707 in x.
  for (int axis = 0; axis < 3; ++axis) extent += glm::abs(linear[axis]) * half[axis];
  worldBounds_ = {c - extent, c + extent};
  return true;
}

bool BoxCollider::IntersectWorld(const Ray& ray, float maxDistance, float& distance, glm::vec3& normal) const {
  glm::vec3 o = glm::vec3(worldToLocal_ * glm::vec4(ray.origin, 1));
  glm::vec3 d = glm::mat3(worldToLocal_) * ray.direction;
  float enter = -std::numeric_limits<float>::infinity();
  float exit = std::numeric_limits<float>::infinity();
  int enterAxis = -1;
  for (int axis = 0; axis < 3; ++axis) {
    if (std::abs(d[axis]) < 1e-30f) {  // parallel to this pair of faces
      if (o[axis] < localMin_[axis] || o[axis] > localMax_[axis]) return false;
      continue;
    }
    float inv = 1.0f / d[axis];
    float a = (localMin_[axis] - o[axis]) * inv;
    float b = (localMax_[axis] - o[axis]) * inv;
    if (a > b) std::swap(a, b);
    // The ray is inside once it has entered all the slabs, so the latest entry wins and its axis
    // gives the face hit.
    if (a > enter) {
      enter = a;
      enterAxis = axis;
    }
    if (b < exit) exit = b;
    if (enter > exit) return false;
  }
  // No entry axis means a zero direction; a negative exit means the box lies behind the origin.
  if (enterAxis < 0 || exit < 0 || enter > maxDistance) return false;
  glm::vec3 n(0.0f);
  n[enterAxis] = d[enterAxis] > 0 ? -1.0f : 1.0f;
  distance = enter < 0 ? 0 : enter;
  normal = glm::normalize(normalToWorld_ * n);
  return true;
}

bool BoxCollider::ContainsWorld(const glm::vec3& point) const {
  glm::vec3 p = glm::vec3(worldToLocal_ * glm::vec4(point, 1));
  return p.x >= localMin_.x && p.y >= localMin_.y && p.z >= localMin_.z && p.x <= localMax_.x &&
         p.y <= localMax_.y && p.z <= localMax_.z;
}

}  // namespace mamori

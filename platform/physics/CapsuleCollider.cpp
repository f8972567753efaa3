#include "platform/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/ShapeMath.h"

namespace mamori {

bool CapsuleCollider::Rebuild(const glm::mat4& m) {
  int axis = std::clamp(static_cast<int>(direction_), 0, 2);
  glm::vec3 s = shape::AxisScales(m);
  float axisScale = s[axis];
  float sideScale = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
  if (!(axisScale > 0) || !(sideScale > 0)) return false;
  glm::vec3 along = glm::vec3(m[axis]) / axisScale;
  glm::vec3 mid = glm::vec3(m * glm::vec4(center_, 1));
  worldRadius_ = std::abs(radius_) * sideScale;
  float half = std::max(std::abs(height_) * axisScale * 0.5f - worldRadius_, 0.0f);
  a_ = mid - along * half;
  b_ = mid + along * half;
  worldBounds_ = {glm::min(a_, b_) - worldRadius_, glm::max(a_, b_) + worldRadius_};
  return true;
}

glm::vec3 CapsuleCollider::ClosestOnSegment(const glm::vec3& p) const {
  glm::vec3 ab = b_ - a_;
  float len2 = glm::dot(ab, ab);
  if (len2 <= 0) return a_;
  float k = std::clamp(glm::dot(p - a_, ab) / len2, 0.0f, 1.0f);
  return a_ + ab * k;
}

bool CapsuleCollider::IntersectWorld(const Ray& ray, float maxDistance, float& distance, glm::vec3& normal) const {
  // The capsule is the union of the open cylinder between the ends and the
  // two end balls; from outside, the first entry into any of them is the entry.
  const glm::vec3& o = ray.origin;
  const glm::vec3& d = ray.direction;
  float best = maxDistance;
  bool found = false;
  auto take = [&](float t) {
    if (t <= best) {
      best = t;
      found = true;
    }
  };
  glm::vec3 ab = b_ - a_;
  float abab = glm::dot(ab, ab);
  if (abab > 0) {
    // The side: in the plane across the axis the ray passes the axis at its
    // closest approach; measuring from there keeps far rays precise.
    float len = std::sqrt(abab);
    glm::vec3 u = ab / len;
    glm::vec3 ao = o - a_;
    glm::vec3 aoAcross = ao - glm::dot(ao, u) * u;
    glm::vec3 dAcross = d - glm::dot(d, u) * u;
    float speed2 = glm::dot(dAcross, dAcross);
    if (speed2 > 1e-12f) {
      float closest = -glm::dot(aoAcross, dAcross) / speed2;
      glm::vec3 q = aoAcross + closest * dAcross;
      float h = worldRadius_ * worldRadius_ - glm::dot(q, q);
      if (h >= 0) {
        float t = closest - std::sqrt(h / speed2);
        float along = glm::dot(ao, u) + t * glm::dot(d, u);
        if (t >= 0 && along > 0 && along < len) take(t);
      }
    }
  }
  float t;
  if (shape::RayBall(o, d, a_, worldRadius_, t)) take(t);
  if (abab > 0 && shape::RayBall(o, d, b_, worldRadius_, t)) take(t);
  if (!found) return false;
  distance = best;
  glm::vec3 p = ray.GetPoint(best);
  glm::vec3 n = p - ClosestOnSegment(p);
  float len = glm::length(n);
  normal = len > 0 ? n / len : -d;
  return true;
}

bool CapsuleCollider::ContainsWorld(const glm::vec3& point) const {
  glm::vec3 d = point - ClosestOnSegment(point);
  return glm::dot(d, d) <= worldRadius_ * worldRadius_;
}

}  // namespace mamori

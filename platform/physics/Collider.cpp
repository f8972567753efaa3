#include "platform/physics/Collider.h"

#include <cstring>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Physics.h"

namespace mamori {

void Collider::OnEnable() { engine().Service<Physics>().Add(this); }

void Collider::OnDisable() {
  // Shutdown may run after nothing ever cast; do not make the service for that.
  if (auto* physics = engine().FindService<Physics>()) physics->Remove(this);
}

void Collider::ShapeChanged() {
  synced_ = false;
  if (registrySlot_ >= 0)
    if (auto* physics = engine().FindService<Physics>()) physics->Invalidate();
}

bool Collider::Sync() {
  // Nothing tells a collider that its own object moved, only that something
  // did; compare the world matrix (cached by the transform) with the one used.
  const glm::mat4& m = transform().localToWorld();
  if (!synced_ || std::memcmp(&m, &syncedMatrix_, sizeof m) != 0) {
    syncedMatrix_ = m;
    synced_ = true;
    valid_ = Rebuild(m);
  }
  return valid_;
}

const Bounds& Collider::bounds() {
  Sync();
  return worldBounds_;
}

bool Collider::TestSynced(const Ray& ray, float maxDistance, RaycastHit& hit) {
  float distance = 0;
  glm::vec3 normal;
  if (ContainsWorld(ray.origin)) {
    normal = -ray.direction;
  } else if (!IntersectWorld(ray, maxDistance, distance, normal)) {
    return false;
  }
  hit.collider = this;
  hit.distance = distance;
  hit.point = ray.GetPoint(distance);
  hit.normal = normal;
  return true;
}

bool Collider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) {
  if (!Sync() || !(maxDistance >= 0)) return false;
  return TestSynced(ray, maxDistance, hit);
}

}  // namespace mamori

/*
 * Keeps colliders in a registry with parallel world boxes and casts rays against them in stages. A
 * cast first brings the boxes and the grid up to date, then the grid proposes candidates, which
 * must pass a box test, a layer test and the collider's own shape test. Hits go to a functor whose
 * `far` is handed back to the grid after each candidate, so a nearest-hit search narrows as it
 * goes. A collider's slot is its index in all three lists; -1 means unregistered.
 */
#include "platform/physics/Physics.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"

namespace mamori {
namespace {

// Normalises the ray; false for a zero direction or a broken ray.
bool Prepare(const Ray& in, Ray& out) {
  float len = glm::length(in.direction);
  if (!(len > 0) || !std::isfinite(len)) return false;
  if (!std::isfinite(in.origin.x + in.origin.y + in.origin.z)) return false;
  out.origin = in.origin;
  out.direction = in.direction / len;
  return true;
}

// The ray with what the slab test needs precomputed.
struct SlabRay {
  glm::vec3 origin;
  glm::vec3 invDir;
  glm::bvec3 flat;  // no motion along this axis
};

// Overlaps the spans in which the ray lies between each pair of faces; an empty overlap is a miss.
// With x faces at 2 and 4 and a start at 6 heading along -x, a = 4 and b = 2, hence the swap.
bool EntersBox(const Bounds& box, const SlabRay& r, float far) {
  float enter = 0;
  float exit = far;
  for (int axis = 0; axis < 3; ++axis) {
    if (r.flat[axis]) {
      if (r.origin[axis] < box.min[axis] || r.origin[axis] > box.max[axis]) return false;
      continue;
    }
    float a = (box.min[axis] - r.origin[axis]) * r.invDir[axis];
    float b = (box.max[axis] - r.origin[axis]) * r.invDir[axis];
    if (a > b) std::swap(a, b);
    enter = std::max(enter, a);
    exit = std::min(exit, b);
    if (enter > exit) return false;
  }
  return true;
}

}  // namespace

Physics::~Physics() {
  for (Collider* c : colliders_) c->registrySlot_ = -1;
}

void Physics::Add(Collider* collider) {
  if (collider->registrySlot_ >= 0) return;
  collider->registrySlot_ = static_cast<int32_t>(colliders_.size());
  colliders_.push_back(collider);
  boxes_.emplace_back();
  usable_.push_back(0);
  stale_ = true;
}

// The last entry moves into the freed slot, so removal is quick but changes the order. If the
// collider is itself the last, it is the entry moved, so its slot must become -1 after that step.
void Physics::Remove(Collider* collider) {
  int32_t slot = collider->registrySlot_;
  if (slot < 0) return;
  colliders_[slot] = colliders_.back();
  boxes_[slot] = boxes_.back();
  usable_[slot] = usable_.back();
  colliders_[slot]->registrySlot_ = slot;
  colliders_.pop_back();
  boxes_.pop_back();
  usable_.pop_back();
  collider->registrySlot_ = -1;
  stale_ = true;
}

void Physics::Sync() {
  uint64_t serial = engine_.world().transformChangeSerial();
  if (!stale_ && serial == syncedSerial_) return;
  for (size_t i = 0; i < colliders_.size(); ++i) {
    Collider* c = colliders_[i];
    const Bounds& b = c->worldBounds_;
    // `b` refers to the collider's own bounds, so it is read after c->Sync() has run. One NaN or
    // infinity carries into the sum, so one test covers six numbers.
    usable_[i] = c->Sync() && std::isfinite(b.min.x + b.min.y + b.min.z + b.max.x + b.max.y + b.max.z);
    if (!usable_[i]) continue;
    glm::vec3 slack = (glm::abs(b.min) + glm::abs(b.max)) * 1e-6f + 1e-6f;
    boxes_[i] = {b.min - slack, b.max + slack};
  }
  grid_.Build(boxes_, usable_);
  syncedSerial_ = serial;
  stale_ = false;
}

template <class OnHit>
void Physics::Cast(const Ray& in, float maxDistance, uint32_t layerMask, OnHit&& onHit) {
  Ray ray;
  // Written as a negation so that a NaN distance is turned away too.
  if (!(maxDistance >= 0) || !Prepare(in, ray)) return;
  Sync();
  SlabRay slab{ray.origin, {}, {}};
  for (int axis = 0; axis < 3; ++axis) {
    // A zero direction would invert to infinity, and infinity times a zero gap is NaN; flat axes
    // are tested by position instead.
    slab.flat[axis] = std::abs(ray.direction[axis]) < 1e-30f;
    slab.invDir[axis] = slab.flat[axis] ? 0 : 1.0f / ray.direction[axis];
  }
  RaycastHit hit;
  grid_.Walk(ray.origin, ray.direction, maxDistance, [&](uint32_t i) {
    float far = onHit.far;
    if (!EntersBox(boxes_[i], slab, far)) return far;
    Collider* c = colliders_[i];
    // The layer is read here, not kept: nothing reports its change.
    if (!((layerMask >> c->gameObject().layer()) & 1u)) return far;
    if (c->TestSynced(ray, far, hit)) onHit(hit);
    return onHit.far;
  });
}

namespace {

// Keeps the nearest hit; equal distances keep the first found.
struct Nearest {
  RaycastHit* out;
  float far;
  bool found = false;
  void operator()(const RaycastHit& h) {
    if (!found || h.distance < out->distance) {
      *out = h;
      far = h.distance;
      found = true;
    }
  }
};

struct Every {
  std::vector<RaycastHit>* out;
  // Stays at the cast's limit, so a hit never hides those behind it.
  float far;
  void operator()(const RaycastHit& h) { out->push_back(h); }
};

}  // namespace

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, uint32_t layerMask) {
  Nearest nearest{&hit, maxDistance};
  Cast(ray, maxDistance, layerMask, nearest);
  return nearest.found;
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, uint32_t layerMask) {
  std::vector<RaycastHit> hits;
  Cast(ray, maxDistance, layerMask, Every{&hits, maxDistance});
  std::stable_sort(hits.begin(), hits.end(),
                   [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
  return hits;
}

}  // namespace mamori

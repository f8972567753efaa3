#pragma once
// Ray casts against the colliders of one engine. Keeps the registry of the
// colliders that count (enabled, on active objects), so a cast never walks
// the whole world. An engine service: engine.Service<Physics>().
#include <cstdint>
#include <limits>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/physics/Bounds.h"
#include "platform/physics/ColliderGrid.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/Ray.h"

namespace mamori {

class Collider;

class Physics : public EngineService {
 public:
  static constexpr uint32_t kAllLayers = 0xFFFFFFFFu;  // bit n: layer n takes part
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();

  explicit Physics(Engine& engine) : engine_(engine) {}
  ~Physics() override;

  // The nearest collider of the masked layers that the ray enters within
  // `maxDistance`. A ray starting inside a collider hits it at distance 0.
  // The direction need not be unit length; distances are in world units.
  // Colliders of objects destroyed in this frame still count until it ends.
  bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity, uint32_t layerMask = kAllLayers);
  // Every such collider once, nearest first.
  std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = kInfinity,
                                     uint32_t layerMask = kAllLayers);

  size_t colliderCount() const { return colliders_.size(); }

 private:
  friend class Collider;
  void Add(Collider* collider);
  void Remove(Collider* collider);
  // A shape was edited: bring every outline up to date at the next cast.
  void Invalidate() { stale_ = true; }
  // Brings the outlines up to date, unless no transform changed since.
  void Sync();
  template <class OnHit>
  void Cast(const Ray& ray, float maxDistance, uint32_t layerMask, OnHit&& onHit);

  // Parallel lists, so the broad phase walks plain boxes and touches a
  // collider only when the ray comes near it.
  std::vector<Collider*> colliders_;
  std::vector<Bounds> boxes_;    // world outlines, a hair wider so that rounding never hides a grazing hit
  std::vector<uint8_t> usable_;  // false for shapes squashed flat by a zero scale
  ColliderGrid grid_;
  uint64_t syncedSerial_ = 0;
  bool stale_ = true;
  Engine& engine_;
};

}  // namespace mamori

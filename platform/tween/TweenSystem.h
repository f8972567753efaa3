#pragma once
// Runs every tween of one engine once a frame, in the tweens phase, in game
// time unless a tween asks for real time. An engine service: made on first
// use through engine.Service<TweenSystem>(), which also hooks it up.
#include <array>
#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/tween/TweenDef.h"
#include "platform/tween/TweenHandle.h"

namespace mamori {

class Transform;

class TweenSystem : public EngineService {
 public:
  explicit TweenSystem(Engine& engine);
  ~TweenSystem() override;

  // The tween takes its first step in the next frame's tweens phase.
  TweenHandle Start(TweenDef def);

  // Ends a tween where it is, or at its end value with OnComplete.
  void Kill(TweenId id, bool complete = false);
  // Every tween found by `object` (see TweenDef::object).
  void KillAllOf(ObjectId object, bool complete = false);
  void KillAll();

  bool IsActive(TweenId id) const;
  // The running tween's definition, to change it; null once it ended. Good
  // only until the next call into the system.
  TweenDef* Find(TweenId id);
  size_t ActiveCount() const { return tweens_.size() + pending_.size() - dead_.size(); }
  void Reserve(size_t count);

  // The frame's step; the engine calls it through the phase hook.
  void Step();

 private:
  struct Entry {
    TweenDef def;
    glm::quat startRotation{1.0f, 0.0f, 0.0f, 0.0f};
    double elapsed = 0;  // since the start, delay included
    int64_t bornFrame = 0;
    uint32_t slot = 0;
    uint32_t seed = 0;
    bool started = false;
    bool finishing = false;  // its end value is being applied
    bool dead = false;
  };
  struct Slot {
    uint32_t generation = 1;
    uint32_t index = 0;  // into tweens_, then on into pending_
    bool used = false;
  };
  // While a callback may run, tweens_ holds still: new tweens wait in
  // pending_ and ended ones stay in place until the outermost call is done.
  // pending_ may grow, so its entries are found again by slot after a callback.
  class Busy;

  Entry* EntryAt(uint32_t index);
  Entry* EntryOfSlot(uint32_t slot);
  Entry* Resolve(TweenId id);
  const Entry* Resolve(TweenId id) const;
  void StepEntry(Entry& e, float gameDelta, float realDelta, int64_t frame);
  bool OwnerAlive(const Entry& e) const;
  Transform* TargetOf(const Entry& e) const;
  void Begin(uint32_t slot);
  void Apply(Entry& e, float t);
  void MarkDead(Entry& e);
  // Applies the end value and runs OnComplete once; the entry is dead after.
  void Finish(uint32_t slot);
  void Flush();

  Engine& engine_;
  const HandleTable& handles_;
  std::vector<Entry> tweens_;
  std::vector<Entry> pending_;
  std::vector<uint32_t> dead_;  // slots of ended entries not yet removed
  std::vector<Slot> slots_;
  std::vector<uint32_t> freeSlots_;
  // The started punch or shake of each object (by handle index) on position,
  // scale and rotation; there is at most one, as a new one ends the old.
  std::vector<std::array<TweenId, 3>> wobbles_;
  int busy_ = 0;
  uint32_t nextSeed_ = 0;
};

}  // namespace mamori

#pragma once
// Base of every component. Hooks run in this order, each at most once per
// occasion:
//   Awake        when created on an active object (after a template or scene
//                builder returns), or when its object first becomes active
//   OnEnable     after Awake, and each time it becomes enabled and active
//   Start        once, before its first Update (at the start of a frame)
//   Update       every frame while enabled and active
//   LateUpdate   every frame after routines, tweens and navigation
//   OnDisable    when disabled, deactivated or destroyed while enabled
//   OnDestroy    at the end of the frame of Destroy, if Awake ran
//   OnSceneLoaded after a scene load completes, for every live component
// First frame: a frame's Start step takes the components that became live
// before the frame began, and only those get that frame's Update and
// LateUpdate. So a component made at any point of a frame (an input handler,
// a Start, an Update, a routine) starts and first updates in the next frame,
// whether or not it has a Start.
// Destruction: Destroy marks an object with all below it. An object taken out
// from under a marked parent before the frame ends (SetParent to a living
// parent or to the root) is rescued with its own subtree and lives on, unless
// it was itself given to Destroy; one put under a marked parent goes with it.
// Owned by its GameObject.
#include <string>
#include <type_traits>

#include "platform/core/LayoutCheck.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace mamori {

class Engine;
class GameObject;
class Time;
class Transform;
class World;

class Component : public Object {
 public:
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnSceneLoaded(const std::string& sceneName) {}

  ComponentId id() const { return ComponentId(Object::id()); }
  GameObject& gameObject() const { return *gameObject_; }
  Transform& transform() const { return *transform_; }
  World& world() const { return *world_; }
  Engine& engine() const;
  const Time& time() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const { return live_; }

  template <class T>
  T* GetComponent() const;

  // Runs `routine` up to its first wait now; returns 0 if it already ended
  // (or could not start: see canStartRoutines).
  RoutineId StartRoutine(Routine routine);
  // Routines start only on an active object and not once marked for destruction.
  bool canStartRoutines() const;
  void StopRoutine(RoutineId id);
  void StopAllRoutines();

  enum Hook : uint8_t { kHookUpdate = 1, kHookLateUpdate = 2, kHookStart = 4 };

 protected:
  // Null before the component is attached to an object.
  World* worldOrNull() const { return world_; }
  // The object's layer was set.
  virtual void LayerChanged() {}

 private:
  friend class World;
  friend class GameObject;
  friend class RoutineScheduler;
  GameObject* gameObject_ = nullptr;
  // The object's, kept here too: asked for every frame, and one load fewer each time.
  Transform* transform_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool startQueued_ = false;
  bool live_ = false;  // OnEnable ran and OnDisable has not
  bool destroyPending_ = false;
  bool destroyRequested_ = false;  // Destroy was called on it, not on its object
  uint8_t hooks_ = 0;
  int32_t updateSlot_ = -1;
  int32_t lateSlot_ = -1;
  int32_t routineCount_ = 0;
  // Last, in the second cache line with the subclass's first fields: a moved
  // transform notes the change here, and a crowd's transforms then read one line.
  World* world_ = nullptr;

  // Checked below, where the class is complete.
  static void CheckLayout();
};

inline void Component::CheckLayout() {
  MAMORI_LAYOUT_CHECKS_BEGIN
  MAMORI_LAYOUT_ASSERT(offsetof(Component, world_) >= 64 && offsetof(Component, world_) + sizeof(World*) <= 128,
                "a component's world pointer lies in its second cache line");
  MAMORI_LAYOUT_CHECKS_END
}

// Which per-frame hooks T overrides, so that the frame loop calls only those.
template <class T>
constexpr uint8_t ComponentHooks() {
  uint8_t h = 0;
  if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) h |= Component::kHookUpdate;
  if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) h |= Component::kHookLateUpdate;
  if constexpr (!std::is_same_v<decltype(&T::Start), void (Component::*)()>) h |= Component::kHookStart;
  return h;
}

}  // namespace mamori

/*
 * Reaches the engine through the component's world and passes its routines to the engine's
 * scheduler under the component's id.
 */
#include "platform/core/Component.h"

#include "platform/core/Engine.h"

namespace mamori {

// Needs an attached component, as world_ is null before that.
Engine& Component::engine() const { return world_->engine(); }
const Time& Component::time() const { return engine().time(); }

bool Component::canStartRoutines() const { return !destroyPending_ && gameObject_->activeInHierarchy(); }

RoutineId Component::StartRoutine(Routine routine) {
  if (destroyPending_) return 0;  // it would end with its owner this frame
  if (!gameObject_->activeInHierarchy()) {
    engine().log().Warning("routine not started: \"" + gameObject_->name() + "\" is inactive");
    return 0;
  }
  return engine().routines().Start(id(), std::move(routine));
}

void Component::StopRoutine(RoutineId id) { engine().routines().Stop(id); }

void Component::StopAllRoutines() {
  // With no routine counted, the scheduler is not asked at all.
  if (routineCount_ > 0) engine().routines().StopAllOwnedBy(id());
}

}  // namespace mamori

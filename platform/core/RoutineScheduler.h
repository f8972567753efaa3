#pragma once
// Runs every timed routine of one engine once per frame, after Update.
// Owned by the engine; components start routines through it.
#include <memory>
#include <vector>

#include "platform/core/Handle.h"
#include "platform/core/Routine.h"

namespace mamori {

class Time;

struct RoutineState {
  RoutineId id = 0;
  ComponentId owner;
  Routine::Handle top;
  Routine::Handle current;  // innermost running routine
  // Set when `current` changed to a child that starts or a parent that goes
  // on: the scheduler resumes it before the step goes on.
  bool handOver = false;
  WaitKind wait = WaitKind::None;
  double until = 0;  // game or real seconds, or a frame number
  bool done = false;
  bool running = false;
  bool stopped = false;
  class RoutineScheduler* scheduler = nullptr;
};

class RoutineScheduler {
 public:
  RoutineScheduler(const Time& time, const HandleTable& handles) : time_(time), handles_(handles) {}
  ~RoutineScheduler();

  // Runs the routine up to its first wait; returns 0 if it already finished.
  RoutineId Start(ComponentId owner, Routine routine);
  void Stop(RoutineId id);
  void StopAllOwnedBy(ComponentId owner);
  bool IsRunning(RoutineId id) const;
  void Step();
  size_t Count() const { return entries_.size(); }
  // A routine's code is running now (possibly one started from another).
  bool Resuming() const { return resumeDepth_ > 0; }
  // For the world's self-check: each routine's owner, and whether it is ending.
  template <class F>
  void ForEachRoutine(F&& f) const {
    for (auto& e : entries_) f(e->owner, e->stopped || e->done);
  }

  const Time& time() const { return time_; }

 private:
  void Resume(RoutineState& s);
  void Finish(size_t index);
  bool Ready(const RoutineState& s) const;
  size_t IndexOf(const RoutineState* s) const;

  void CountOwner(ComponentId owner, int delta);

  const Time& time_;
  const HandleTable& handles_;
  std::vector<std::unique_ptr<RoutineState>> entries_;
  std::vector<RoutineId> stepIds_;
  RoutineId nextId_ = 1;
  int resumeDepth_ = 0;
};

}  // namespace mamori

#include "platform/core/RoutineScheduler.h"

#include <algorithm>

#include "platform/core/Component.h"
#include "platform/core/Time.h"

namespace mamori {

void Routine::promise_type::FinalAwaiter::await_suspend(std::coroutine_handle<promise_type> h) noexcept {
  promise_type& p = h.promise();
  if (!p.state) return;
  if (p.parent) {
    p.state->current = p.parent;  // the parent's awaiter destroys this frame
    p.state->handOver = true;
    return;
  }
  p.state->done = true;
}

void Routine::await_suspend(Handle parent) noexcept {
  promise_type& child = h_.promise();
  child.state = parent.promise().state;
  child.parent = parent;
  child.state->current = h_;
  child.state->handOver = true;
}

namespace {
RoutineState& StateOf(Routine::Handle h) { return *h.promise().state; }
}  // namespace

void WaitSeconds::await_suspend(Routine::Handle h) const noexcept {
  RoutineState& s = StateOf(h);
  s.wait = WaitKind::GameSeconds;
  s.until = s.scheduler->time().time() + seconds;
}

void WaitRealSeconds::await_suspend(Routine::Handle h) const noexcept {
  RoutineState& s = StateOf(h);
  s.wait = WaitKind::RealSeconds;
  s.until = s.scheduler->time().realtimeSinceStartup() + seconds;
}

void NextFrame::await_suspend(Routine::Handle h) const noexcept {
  RoutineState& s = StateOf(h);
  s.wait = WaitKind::Frame;
  // Ready asks for a strictly greater frame count: a wait begun in frame 10 ends in frame 11 at
  // the earliest, even if Step has yet to run in frame 10.
  s.until = static_cast<double>(s.scheduler->time().frameCount());
}

RoutineScheduler::~RoutineScheduler() {
  // Destroying the top frame is enough: an awaited child belongs to a Routine object held in its
  // parent's frame and goes with it.
  for (auto& e : entries_)
    if (e->top) e->top.destroy();
}

void RoutineScheduler::CountOwner(ComponentId owner, int delta) {
  if (auto* c = static_cast<Component*>(handles_.Resolve(owner))) {
    c->routineCount_ += delta;
    MAMORI_ASSERT(c->routineCount_ >= 0, "a component's routine count went below zero");
  }
}

RoutineId RoutineScheduler::Start(ComponentId owner, Routine routine) {
  Routine::Handle h = routine.Release();
  if (!h) return 0;
  auto state = std::make_unique<RoutineState>();
  state->id = nextId_++;
  state->owner = owner;
  state->top = h;
  state->current = h;
  state->scheduler = this;
  // Must be set before the first resume, since the awaiters reach the scheduler through it.
  h.promise().state = state.get();
  RoutineState& s = *state;
  entries_.push_back(std::move(state));
  CountOwner(owner, +1);
  Resume(s);
  // The routine ended or was stopped during this first run, so no entry is left for an id to name
  // and the caller gets 0.
  if (s.done || s.stopped) {
    Finish(IndexOf(&s));
    return 0;
  }
  return s.id;
}

size_t RoutineScheduler::IndexOf(const RoutineState* s) const {
  auto it = std::find_if(entries_.begin(), entries_.end(), [s](auto& e) { return e.get() == s; });
  return static_cast<size_t>(it - entries_.begin());
}

void RoutineScheduler::Resume(RoutineState& s) {
  s.wait = WaitKind::None;
  s.running = true;
  ++resumeDepth_;
  // Children started and ended run here one after another, each from this
  // loop: a chain of them of any length keeps the stack where it is.
  do {
    s.handOver = false;
    s.current.resume();
  } while (s.handOver);
  --resumeDepth_;
  s.running = false;
}

void RoutineScheduler::Finish(size_t index) {
  // Drop the entry before destroying its frame: locals of the frame may
  // start or stop routines from their destructors.
  std::unique_ptr<RoutineState> s = std::move(entries_[index]);
  entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(index));
  CountOwner(s->owner, -1);
  Routine::Handle top = s->top;
  s->top = {};
  if (top) top.destroy();
}

bool RoutineScheduler::Ready(const RoutineState& s) const {
  switch (s.wait) {
    case WaitKind::GameSeconds:
      return time_.time() >= s.until;
    case WaitKind::RealSeconds:
      return time_.realtimeSinceStartup() >= s.until;
    case WaitKind::Frame:
      return static_cast<double>(time_.frameCount()) > s.until;
    case WaitKind::None:
      return false;
  }
  return false;
}

void RoutineScheduler::Step() {
  // Routines started during this step wait for the next one. The id list
  // keeps its storage from step to step.
  std::vector<RoutineId> ids = std::move(stepIds_);
  ids.clear();
  for (auto& e : entries_) ids.push_back(e->id);
  size_t hint = 0;
  for (RoutineId id : ids) {
    // Usually the next entry is the one; a resumed routine may have stopped
    // others, so fall back to a search.
    if (hint >= entries_.size() || entries_[hint]->id != id) {
      auto it = std::find_if(entries_.begin(), entries_.end(), [id](auto& e) { return e->id == id; });
      if (it == entries_.end()) continue;
      hint = static_cast<size_t>(it - entries_.begin());
    }
    RoutineState* s = entries_[hint].get();
    if (!s->stopped && Ready(*s)) {
      Resume(*s);
      // It may have ended routines before it, so the list may be shorter now.
      if (hint >= entries_.size() || entries_[hint].get() != s) hint = IndexOf(s);
      MAMORI_ASSERT(hint < entries_.size(), "a resumed routine left the list while it ran");
    }
    // Finish closes the gap, so the following entry slides into this index and hint stays;
    // otherwise it moves on by one.
    if (s->done || s->stopped)
      Finish(hint);
    else
      ++hint;
  }
  stepIds_ = std::move(ids);
}

void RoutineScheduler::Stop(RoutineId id) {
  for (size_t i = 0; i < entries_.size(); ++i)
    if (entries_[i]->id == id) {
      // A frame must not be destroyed while it is executing, so a running routine is only marked;
      // Start or Step removes it after Resume returns.
      if (entries_[i]->running) {
        entries_[i]->stopped = true;  // finished when it next suspends
      } else {
        Finish(i);
      }
      return;
    }
}

void RoutineScheduler::StopAllOwnedBy(ComponentId owner) {
  for (size_t i = 0; i < entries_.size();) {
    if (entries_[i]->owner == owner) {
      if (entries_[i]->running) {
        entries_[i]->stopped = true;
        ++i;
      } else {
        Finish(i);
      }
    } else {
      ++i;
    }
  }
}

// A routine marked as stopped counts as not running, even while its entry is still in the list.
bool RoutineScheduler::IsRunning(RoutineId id) const {
  for (auto& e : entries_)
    if (e->id == id) return !e->stopped && !e->done;
  return false;
}

}  // namespace mamori

/*
 * Starts, advances and ends tweens kept in one list, and writes their values to transforms or
 * callbacks. Start puts a definition in an entry and ties it to a numbered slot; the handle
 * carries the slot and its generation, so an id whose tween has been removed stops matching. Step
 * moves each entry forward through StepEntry, which calls Begin once the delay is over, Apply on
 * the way and Finish at the end. Because callbacks can start or kill tweens in the middle of this,
 * a Busy guard postpones additions and removals until the outermost guarded call leaves, when
 * Flush carries them out.
 */
#include "platform/tween/TweenSystem.h"

#include <cmath>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Maths.h"
#include "platform/tween/Oscillation.h"

namespace mamori {
namespace {

// Fixed steps such as 0.02f add up to a hair under the duration; without
// this slack a tween would take one frame too many.
constexpr double kEndSlackSeconds = 1e-6;

bool MovesTransform(TweenKind kind) { return kind != TweenKind::Value; }
bool IsPunchOrShake(TweenKind kind) {
  return kind == TweenKind::PunchScale || kind == TweenKind::PunchRotation || kind == TweenKind::ShakePosition;
}

enum class Channel { None, Position, Scale, Rotation };
// None comes first in the enum, so subtracting 1 from the other channels gives 0 to 2, the column
// used in wobbles_. A new channel needs a wider array there.
Channel ChannelOf(TweenKind kind) {
  switch (kind) {
    case TweenKind::Position:
    case TweenKind::LocalPosition:
    case TweenKind::ShakePosition: return Channel::Position;
    case TweenKind::Scale:
    case TweenKind::PunchScale: return Channel::Scale;
    case TweenKind::PunchRotation: return Channel::Rotation;
    case TweenKind::Value: return Channel::None;
  }
  return Channel::None;
}

// Same order as Transform::SetLocalEulerAngles: Z, then X, then Y.
glm::quat EulerDegrees(const glm::vec3& degrees) {
  glm::vec3 r = glm::radians(degrees);
  return maths::AngleAxis(r.y, glm::vec3(0, 1, 0)) * maths::AngleAxis(r.x, glm::vec3(1, 0, 0)) *
         maths::AngleAxis(r.z, glm::vec3(0, 0, 1));
}

}  // namespace

// Counts nested guarded calls. If a callback inside Step calls Kill, busy_ goes 1, 2, 1, and the
// list is rebuilt when Step's own guard brings it to 0. Flushing earlier would move entries that
// callers up the stack still refer to.
class TweenSystem::Busy {
 public:
  explicit Busy(TweenSystem& s) : s_(s) { ++s_.busy_; }
  ~Busy() {
    if (--s_.busy_ == 0) s_.Flush();
  }
  Busy(const Busy&) = delete;
  Busy& operator=(const Busy&) = delete;

 private:
  TweenSystem& s_;
};

TweenSystem::TweenSystem(Engine& engine) : engine_(engine), handles_(engine.world().handles()) {
  slots_.push_back({});  // slot 0 means none
  engine.AddPhaseHook(Phase::Tweens, [this] { Step(); });
}

TweenSystem::~TweenSystem() {
  // Callbacks' captures die here; anything they call back into finds nothing.
  std::vector<Entry> tweens = std::move(tweens_);
  std::vector<Entry> pending = std::move(pending_);
  // With both lists empty EntryAt returns null for any index, so a handle used while the captures
  // are destroyed resolves to nothing.
  tweens_.clear();
  pending_.clear();
  dead_.clear();
}

// slots_ needs one more than the rest because slot 0 is never given out.
void TweenSystem::Reserve(size_t count) {
  tweens_.reserve(count);
  slots_.reserve(count + 1);
  freeSlots_.reserve(count);
  dead_.reserve(count);
  pending_.reserve(count);
}

// A transform tween is refused without a live game object, since TargetOf later casts the owner
// without checking. Refusal returns an empty handle, on which chained calls do nothing.
TweenHandle TweenSystem::Start(TweenDef def) {
  if (MovesTransform(def.kind)) {
    Object* owner = handles_.Resolve(def.owner);
    if (!owner || !dynamic_cast<GameObject*>(owner)) {
      engine_.log().Error("tween not started: a transform tween needs a live game object as its owner");
      return {};
    }
  } else if (def.owner && !handles_.Resolve(def.owner)) {
    engine_.log().Warning("tween not started: its owner is already gone");
    return {};
  }
  // Written as a negated comparison so that NaN becomes 0 along with negative values.
  if (!(def.seconds > 0)) def.seconds = 0;
  if (!(def.delay > 0)) def.delay = 0;

  uint32_t slot;
  if (!freeSlots_.empty()) {
    slot = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    slot = static_cast<uint32_t>(slots_.size());
    slots_.push_back({});
  }
  Slot& s = slots_[slot];
  s.used = true;
  // The index counts through tweens_ and on into pending_. With 5 running and 2 waiting the new
  // entry gets 7, which EntryAt reads as pending_[2]; Flush appends the waiting entries in order,
  // so it lands at tweens_[7] and the index still holds.
  s.index = static_cast<uint32_t>(tweens_.size() + pending_.size());

  Entry e;
  e.def = std::move(def);
  e.bornFrame = engine_.time().frameCount();
  e.slot = slot;
  // Each start takes the next number, which makes a shake's pattern depend on how many tweens were
  // started before it.
  e.seed = ++nextSeed_;
  if (busy_ > 0)
    pending_.push_back(std::move(e));
  else
    tweens_.push_back(std::move(e));
  return TweenHandle(this, TweenId{slot, s.generation});
}

TweenSystem::Entry* TweenSystem::EntryAt(uint32_t index) {
  if (index < tweens_.size()) return &tweens_[index];
  size_t j = index - tweens_.size();
  return j < pending_.size() ? &pending_[j] : nullptr;
}

// Unlike Resolve, this also returns entries that are already dead, so callers going on after a
// callback must check the flag themselves.
TweenSystem::Entry* TweenSystem::EntryOfSlot(uint32_t slot) {
  const Slot& s = slots_[slot];
  return s.used ? EntryAt(s.index) : nullptr;
}

// The generation check rejects ids of an earlier tween that used the same slot. Ended entries that
// still await removal count as gone too.
TweenSystem::Entry* TweenSystem::Resolve(TweenId id) {
  if (!id || id.slot >= slots_.size()) return nullptr;
  const Slot& s = slots_[id.slot];
  if (!s.used || s.generation != id.generation) return nullptr;
  Entry* e = EntryAt(s.index);
  return e && !e->dead ? e : nullptr;
}

const TweenSystem::Entry* TweenSystem::Resolve(TweenId id) const {
  return const_cast<TweenSystem*>(this)->Resolve(id);
}

bool TweenSystem::IsActive(TweenId id) const { return Resolve(id) != nullptr; }

TweenDef* TweenSystem::Find(TweenId id) {
  Entry* e = Resolve(id);
  return e ? &e->def : nullptr;
}

// An empty owner counts as alive: such a tween belongs to the engine.
bool TweenSystem::OwnerAlive(const Entry& e) const {
  return !e.def.owner || handles_.Resolve(e.def.owner) != nullptr;
}

Transform* TweenSystem::TargetOf(const Entry& e) const {
  // Start made sure the owner is a game object; a live id never changes type.
  Object* o = handles_.Resolve(e.def.owner);
  return o ? &static_cast<GameObject*>(o)->transform() : nullptr;
}

// Records a slot once at most. Flush removes one entry per recorded slot and ActiveCount subtracts
// their number, so a repeat would break both.
void TweenSystem::MarkDead(Entry& e) {
  if (e.dead) return;
  e.dead = true;
  dead_.push_back(e.slot);
}

void TweenSystem::Kill(TweenId id, bool complete) {
  Busy busy(*this);
  Entry* e = Resolve(id);
  if (!e) return;
  if (complete)
    Finish(e->slot);
  else
    MarkDead(*e);
}

void TweenSystem::KillAllOf(ObjectId object, bool complete) {
  // An empty id would otherwise match the tweens that were given no object.
  if (!object) return;
  Busy busy(*this);
  // Completing runs callbacks, which may add tweens; those are matched too.
  for (uint32_t i = 0; i < tweens_.size() + pending_.size(); ++i) {
    // Looked up anew on each round, as a callback run by Finish can make pending_ reallocate.
    Entry& e = *EntryAt(i);
    if (e.dead || !(e.def.object == object)) continue;
    if (complete)
      Finish(e.slot);
    else
      MarkDead(e);
  }
}

void TweenSystem::KillAll() {
  Busy busy(*this);
  for (auto& e : tweens_) MarkDead(e);
  for (auto& e : pending_) MarkDead(e);
}

void TweenSystem::Step() {
  Busy busy(*this);
  const Time& time = engine_.time();
  const float game = time.deltaTime();
  const float real = time.unscaledDeltaTime();
  const int64_t frame = time.frameCount();
  // tweens_ holds still while busy; tweens started now wait in pending_.
  const size_t n = tweens_.size();
  for (size_t i = 0; i < n; ++i) StepEntry(tweens_[i], game, real, frame);
}

// Moves one entry on by this frame's time. The owner is checked before the pause test, so tweens
// of destroyed objects end even while time stands still.
void TweenSystem::StepEntry(Entry& e, float gameDelta, float realDelta, int64_t frame) {
  // A tween started during this frame counts its time from the next one.
  if (e.dead || e.bornFrame == frame) return;
  if (!OwnerAlive(e)) {
    MarkDead(e);
    return;
  }
  const float dt = e.def.realTime ? realDelta : gameDelta;
  if (!(dt > 0)) return;  // paused: time scale 0
  e.elapsed += dt;
  if (e.elapsed < e.def.delay) return;
  // e lives in tweens_, which holds still while stepping.
  if (!e.started) {
    Begin(e.slot);
    // Begin may finish another tween, whose OnComplete can kill this one or destroy its owner.
    if (e.dead || !OwnerAlive(e)) return;
  }
  // Time past the delay is kept: with a delay of 0.5 and 0.52 elapsed, the first value is already
  // the one for 0.02 seconds.
  const double active = e.elapsed - e.def.delay;
  // A duration of 0 passes this test, so the division below is not reached with it.
  if (active + kEndSlackSeconds >= e.def.seconds) {
    Finish(e.slot);
    return;
  }
  Apply(e, static_cast<float>(active / e.def.seconds));
}

// Gets a tween ready for its first value: finishes a punch or shake running on the same property,
// records itself if it is one, then reads the start value. That order matters, because reading
// first would take a swung value as the start.
void TweenSystem::Begin(uint32_t slot) {
  Entry* e = EntryOfSlot(slot);
  e->started = true;
  if (!MovesTransform(e->def.kind)) return;
  const ObjectId owner = e->def.owner;
  const int channel = static_cast<int>(ChannelOf(e->def.kind)) - 1;
  // A punch or shake is an offset from where it started: let it put the
  // property back before anyone else reads it, or repeated punches drift.
  if (owner.index < wobbles_.size()) {
    TweenId running = wobbles_[owner.index][channel];
    if (running.slot != slot)
      if (Entry* other = Resolve(running); other && other->started && other->def.owner == owner) {
        Finish(running.slot);
        e = EntryOfSlot(slot);
        if (!e || e->dead) return;
      }
  }
  if (IsPunchOrShake(e->def.kind)) {
    if (owner.index >= wobbles_.size()) wobbles_.resize(owner.index + 1);
    wobbles_[owner.index][channel] = TweenId{slot, slots_[slot].generation};
  }
  Transform* t = TargetOf(*e);
  if (!t) return;
  // Read here and not in Start, so movement made during the delay is taken into account. Rotation
  // is kept as a quaternion instead of in `from`.
  switch (e->def.kind) {
    case TweenKind::Position: e->def.from = t->position(); break;
    case TweenKind::LocalPosition:
    case TweenKind::ShakePosition: e->def.from = t->localPosition(); break;
    case TweenKind::Scale:
    case TweenKind::PunchScale: e->def.from = t->localScale(); break;
    case TweenKind::PunchRotation: e->startRotation = t->localRotation(); break;
    case TweenKind::Value: break;
  }
}

void TweenSystem::Apply(Entry& e, float t) {
  const TweenDef& d = e.def;
  const float k = tween::Evaluate(d.ease, t);
  if (d.kind == TweenKind::Value) {
    // If the callback kills its own tween, the entry is merely marked dead, so the function being
    // run is not destroyed under itself.
    if (d.onUpdate) d.onUpdate(maths::Lerp(d.from.x, d.to.x, k));
    return;
  }
  Transform* target = TargetOf(e);
  if (!target) return;
  switch (d.kind) {
    case TweenKind::Position: target->SetPosition(glm::mix(d.from, d.to, k)); break;
    case TweenKind::LocalPosition: target->SetLocalPosition(glm::mix(d.from, d.to, k)); break;
    case TweenKind::Scale: target->SetLocalScale(glm::mix(d.from, d.to, k)); break;
    case TweenKind::PunchScale:
      // With a start of 1, a punch of 0.2 and a factor of 0.5 the scale is 1.1; at factor 0 it is
      // the start again.
      target->SetLocalScale(d.from + d.to * tween::PunchFactor(k, d.vibrato, d.elasticity));
      break;
    case TweenKind::PunchRotation:
      target->SetLocalRotation(e.startRotation * EulerDegrees(d.to * tween::PunchFactor(k, d.vibrato, d.elasticity)));
      break;
    case TweenKind::ShakePosition:
      target->SetLocalPosition(d.from + d.to * tween::ShakeOffset(e.seed, k, d.vibrato));
      break;
    case TweenKind::Value: break;
  }
}

// Ends a tween at its final value, starting it first if it is still in its delay, so that a punch
// has a start to return to. Callers must hold a Busy, since the entry is looked up again by slot
// after callbacks.
void TweenSystem::Finish(uint32_t slot) {
  Entry* e = EntryOfSlot(slot);
  if (!e || e->dead || e->finishing) return;
  if (!OwnerAlive(*e)) {
    MarkDead(*e);
    return;
  }
  if (!e->started) {
    Begin(slot);
    e = EntryOfSlot(slot);
    if (!e || e->dead || !OwnerAlive(*e)) return;
  }
  const TweenDef& d = e->def;
  if (d.kind == TweenKind::Value) {
    // Its last call: moved out, as the callback may grow pending_ under it.
    std::function<void(float)> update = std::move(e->def.onUpdate);
    e->def.onUpdate = nullptr;
    if (update) {
      // Makes a Kill with `complete` from inside this last update return at the top instead of
      // finishing twice.
      e->finishing = true;
      update(d.to.x);
      e = EntryOfSlot(slot);
      e->finishing = false;
      if (e->dead) return;  // it killed itself
    }
  } else if (Transform* target = TargetOf(*e)) {
    // End values are written directly, bypassing ease and oscillation, so no rounding is left
    // over.
    switch (d.kind) {
      case TweenKind::Position: target->SetPosition(d.to); break;
      case TweenKind::LocalPosition: target->SetLocalPosition(d.to); break;
      case TweenKind::Scale: target->SetLocalScale(d.to); break;
      case TweenKind::PunchScale: target->SetLocalScale(d.from); break;
      case TweenKind::PunchRotation: target->SetLocalRotation(e->startRotation); break;
      case TweenKind::ShakePosition: target->SetLocalPosition(d.from); break;
      case TweenKind::Value: break;
    }
  }
  // Marked before OnComplete runs, so the callback sees the tween as ended and cannot complete it
  // again.
  MarkDead(*e);
  if (!OwnerAlive(*e) || !e->def.onComplete) return;
  // Moved to a local because the callback may start tweens, and a growing pending_ would move the
  // entry that holds it.
  std::function<void()> done = std::move(e->def.onComplete);
  e->def.onComplete = nullptr;
  done();
}

// Runs when no guard is left. Waiting entries are appended before dead ones are removed, as a dead
// entry may itself have been waiting.
void TweenSystem::Flush() {
  // pending_ entries already carry the indices they get here.
  for (auto& e : pending_) tweens_.push_back(std::move(e));
  pending_.clear();
  for (uint32_t slot : dead_) {
    Slot& s = slots_[slot];
    const uint32_t last = static_cast<uint32_t>(tweens_.size() - 1);
    if (s.index != last) {
      // The last entry fills the gap and its slot is told the new index. Removing index 1 of 5
      // moves entry 4 to 1, so stepping order is not starting order.
      tweens_[s.index] = std::move(tweens_[last]);
      slots_[tweens_[s.index].slot].index = s.index;
    }
    tweens_.pop_back();
    s.used = false;
    // From here on, old handles to this slot no longer resolve.
    ++s.generation;
    freeSlots_.push_back(slot);
  }
  dead_.clear();
}

}  // namespace mamori

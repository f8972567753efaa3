/*
 * Turns the short tween calls into a filled TweenDef and starts it on the engine's TweenSystem.
 * Transform tweens go through one helper and number tweens through another, which differ in the
 * ids and values they fill in. The handle returned is the system's own.
 */
#include "platform/tween/Tween.h"

#include <utility>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace mamori::tween {
namespace {

// The same object is both owner and target. For punches and shakes `to` carries the strength of
// the swing, not an end value.
TweenHandle StartOn(Transform& target, TweenKind kind, const glm::vec3& to, float seconds,
                    EaseType ease = kDefaultEase, int vibrato = 10, float elasticity = 1) {
  GameObject& go = target.gameObject();
  TweenDef def;
  def.kind = kind;
  def.owner = go.id();
  def.object = go.id();
  def.to = to;
  def.seconds = seconds;
  def.ease = ease;
  def.vibrato = vibrato;
  def.elasticity = elasticity;
  return go.engine().Service<TweenSystem>().Start(std::move(def));
}

// Only x of the vectors is used, since a value tween runs a single number. Owner and object are
// separate so that a component can own a tween.
TweenHandle StartValue(Engine& engine, ObjectId owner, ObjectId object, float from, float to, float seconds,
                       std::function<void(float)> onUpdate) {
  TweenDef def;
  def.kind = TweenKind::Value;
  def.owner = owner;
  def.object = object;
  def.from.x = from;
  def.to.x = to;
  def.seconds = seconds;
  def.onUpdate = std::move(onUpdate);
  return engine.Service<TweenSystem>().Start(std::move(def));
}

}  // namespace

TweenHandle Move(Transform& target, const glm::vec3& to, float seconds) {
  return StartOn(target, TweenKind::Position, to, seconds);
}

TweenHandle MoveLocal(Transform& target, const glm::vec3& to, float seconds) {
  return StartOn(target, TweenKind::LocalPosition, to, seconds);
}

TweenHandle ScaleTo(Transform& target, const glm::vec3& to, float seconds) {
  return StartOn(target, TweenKind::Scale, to, seconds);
}

TweenHandle ScaleFrom(Transform& target, const glm::vec3& from, float seconds) {
  // Read before the next line overwrites it, as the present scale is where the tween ends: an
  // object at scale 1 started from 0 jumps to 0 at once and grows back to 1.
  glm::vec3 to = target.localScale();
  target.SetLocalScale(from);
  return StartOn(target, TweenKind::Scale, to, seconds);
}

TweenHandle PunchScale(Transform& target, const glm::vec3& punch, float seconds, int vibrato, float elasticity) {
  // Passes Linear in place of the default ease, as the other punch and the shake do.
  return StartOn(target, TweenKind::PunchScale, punch, seconds, EaseType::Linear, vibrato, elasticity);
}

TweenHandle PunchRotation(Transform& target, const glm::vec3& punchDegrees, float seconds, int vibrato,
                          float elasticity) {
  return StartOn(target, TweenKind::PunchRotation, punchDegrees, seconds, EaseType::Linear, vibrato, elasticity);
}

TweenHandle ShakePosition(Transform& target, const glm::vec3& amount, float seconds, int vibrato) {
  return StartOn(target, TweenKind::ShakePosition, amount, seconds, EaseType::Linear, vibrato);
}

TweenHandle Value(GameObject& owner, float from, float to, float seconds, std::function<void(float)> onUpdate) {
  return StartValue(owner.engine(), owner.id(), owner.id(), from, to, seconds, std::move(onUpdate));
}

TweenHandle Value(Component& owner, float from, float to, float seconds, std::function<void(float)> onUpdate) {
  // The owner is the component itself, while the object is the game object it sits on.
  return StartValue(owner.engine(), owner.id(), owner.gameObject().id(), from, to, seconds, std::move(onUpdate));
}

TweenHandle Value(Engine& engine, float from, float to, float seconds, std::function<void(float)> onUpdate) {
  // Both ids stay empty, so this tween is tied to no object or component.
  return StartValue(engine, {}, {}, from, to, seconds, std::move(onUpdate));
}

void Stop(GameObject& target, bool complete) {
  // With no tween system found there is nothing to stop. `complete` is passed on unchanged, and
  // the match is by the game object's id.
  if (auto* system = target.engine().FindService<TweenSystem>()) system->KillAllOf(target.id(), complete);
}

}  // namespace mamori::tween

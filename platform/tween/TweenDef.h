#pragma once
// Everything a tween is made from, filled in by the builders in Tween.h and
// handed to the TweenSystem, which keeps its own copy while the tween runs.
#include <functional>
#include <glm/vec3.hpp>

#include "platform/core/Handle.h"
#include "platform/tween/Ease.h"

namespace mamori {

enum class TweenKind : uint8_t {
  Value,          // from.x to to.x, reported through onUpdate
  Position,       // world position to `to`
  LocalPosition,  // local position to `to`
  Scale,          // local scale to `to`
  PunchScale,     // local scale swings by `to` and comes back
  PunchRotation,  // local rotation swings by `to` degrees and comes back
  ShakePosition,  // local position jitters up to `to` and comes back
};

struct TweenDef {
  TweenKind kind = TweenKind::Value;
  // The tween ends, without callbacks, once this object or component is gone;
  // none means the engine owns it. Transform kinds move owner's transform,
  // which must then be a game object.
  ObjectId owner;
  // The game object that tween::Stop finds it by (owner's object).
  ObjectId object;
  // Transform kinds take their start value when their delay is over.
  glm::vec3 from{0.0f};
  glm::vec3 to{0.0f};
  float seconds = 0;
  float delay = 0;
  tween::EaseType ease = tween::kDefaultEase;
  bool realTime = false;  // ignore the time scale
  int vibrato = 10;       // punches and shakes: how many swings
  float elasticity = 1;   // punches: how far back past the start, 0..1
  std::function<void(float)> onUpdate;
  std::function<void()> onComplete;
};

}  // namespace mamori

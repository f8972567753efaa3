#pragma once
// The tween builders the game calls: each starts one tween owned by its
// target object (it ends, without callbacks, when that object is destroyed)
// and returns a handle for .Ease/.Delay/.OnComplete/.RealTime chaining.
#include <functional>
#include <glm/vec3.hpp>

#include "platform/tween/Ease.h"
#include "platform/tween/TweenDef.h"
#include "platform/tween/TweenHandle.h"
#include "platform/tween/TweenSystem.h"

namespace mamori {
class Component;
class Engine;
class GameObject;
class Transform;
}  // namespace mamori

namespace mamori::tween {

// Tweens run whether or not their object is active. Two tweens driving the
// same property both write it; the one stepped later wins.

// World position, from wherever it is when the delay ends.
TweenHandle Move(Transform& target, const glm::vec3& to, float seconds);
TweenHandle MoveLocal(Transform& target, const glm::vec3& to, float seconds);
// Local scale; ScaleFrom jumps to `from` now and grows back to today's scale.
TweenHandle ScaleTo(Transform& target, const glm::vec3& to, float seconds);
TweenHandle ScaleFrom(Transform& target, const glm::vec3& from, float seconds);

// Punches and shakes swing around the start value and end exactly on it.
// They run linear unless eased. A new tween on the same property of the same
// object first finishes a punch or shake running there.
TweenHandle PunchScale(Transform& target, const glm::vec3& punch, float seconds, int vibrato = 10,
                       float elasticity = 1);
TweenHandle PunchRotation(Transform& target, const glm::vec3& punchDegrees, float seconds, int vibrato = 10,
                          float elasticity = 1);
// Local position; the pattern is fixed per tween and uses no game randomness.
TweenHandle ShakePosition(Transform& target, const glm::vec3& amount, float seconds, int vibrato = 10);

// A number from `from` to `to`, handed to onUpdate each frame (`to` last).
// Bound to an owner it ends with it; bound to the engine it runs until done
// or killed, across scene loads too.
TweenHandle Value(GameObject& owner, float from, float to, float seconds, std::function<void(float)> onUpdate);
TweenHandle Value(Component& owner, float from, float to, float seconds, std::function<void(float)> onUpdate);
TweenHandle Value(Engine& engine, float from, float to, float seconds, std::function<void(float)> onUpdate);

// Ends every tween of the object (not of its children), where they are or,
// with `complete`, at their end values with OnComplete.
void Stop(GameObject& target, bool complete = false);

}  // namespace mamori::tween

/*
 * Keeps a skin, an animation and a running time, and rebuilds the whole pose from them whenever
 * one changes. Every change ends in Pose, so the pose matches the three values once a call
 * returns. Names are checked before they are looked up, and from then on indices stand for them:
 * skin 0 is the default and animation -1 is none.
 */
#include "platform/render/SkeletonState.h"

#include <cmath>

namespace mamori {
namespace {
// The name getters return references, so the empty name needs storage that outlives the call.
const std::string kNone;
}  // namespace

SkeletonState::SkeletonState(std::shared_ptr<const SkeletonData> data) : pose_(std::move(data)) { Pose(); }

std::string SkeletonState::Initialize(std::string_view skin, std::string_view animation) {
  const SkeletonData& d = data();
  std::string skinError = d.CheckSkin(skin);
  std::string animationError = d.CheckAnimation(animation);
  // The two names fall back separately: an unknown skin still lets a known animation play.
  skin_ = skin.empty() || !skinError.empty() ? 0 : d.FindSkin(skin);
  animation_ = animation.empty() || !animationError.empty() ? -1 : d.FindAnimation(animation);
  time_ = 0;
  Pose();
  if (skinError.empty()) return animationError;
  if (animationError.empty()) return skinError;
  return skinError + "; " + animationError;
}

std::string SkeletonState::SetSkin(std::string_view name) {
  std::string error = data().CheckSkin(name);
  if (!error.empty()) return error;
  skin_ = name.empty() ? 0 : data().FindSkin(name);
  Pose();
  return {};
}

std::string SkeletonState::SetAnimation(std::string_view name) {
  std::string error = data().CheckAnimation(name);
  if (!error.empty()) return error;
  animation_ = name.empty() ? -1 : data().FindAnimation(name);
  time_ = 0;
  Pose();
  return {};
}

void SkeletonState::Advance(float seconds) {
  // A broken step (NaN, infinite) would leave the character stuck for good.
  if (seconds > 0 && std::isfinite(seconds)) time_ += seconds;
  Pose();
}

const SkeletonAnimation* SkeletonState::animation() const {
  return animation_ >= 0 ? &data().animations[animation_] : nullptr;
}

// At time 5 in an animation of 2 seconds this gives 1 when it loops and 2 when it does not. A
// duration that is zero or NaN gives 0, which also keeps it out of the fmod.
float SkeletonState::animationTime() const {
  const SkeletonAnimation* a = animation();
  if (!a || !(a->duration > 0)) return 0;
  if (!a->loop) return time_ >= a->duration ? a->duration : static_cast<float>(time_);
  // In double: a character on screen for hours still wraps exactly.
  return static_cast<float>(std::fmod(time_, static_cast<double>(a->duration)));
}

bool SkeletonState::finished() const {
  const SkeletonAnimation* a = animation();
  return a && !a->loop && time_ >= a->duration;
}

const std::string& SkeletonState::skinName() const {
  // Skeleton data may have no skins at all, and then even index 0 has no name.
  return skin_ < static_cast<int32_t>(data().skins.size()) ? data().skins[skin_].name : kNone;
}

const std::string& SkeletonState::animationName() const {
  return animation_ >= 0 ? data().animations[animation_].name : kNone;
}

void SkeletonState::Pose() {
  pose_.SetSkin(skin_);
  // Apply writes over the current local values, so without this reset whatever the animation does
  // not key would keep what an earlier one left there. UpdateWorld comes last because it reads the
  // finished local values.
  pose_.SetToSetupPose();
  if (const SkeletonAnimation* a = animation()) pose_.Apply(*a, animationTime());
  pose_.UpdateWorld();
}

std::string RestartSkeleton(std::optional<SkeletonState>& state, const std::shared_ptr<const SkeletonData>& data,
                            std::string_view skin, std::string_view animation) {
  if (!data) return "no skeleton data";
  // Compared by address: the same data keeps its state, while other data needs a new pose with
  // arrays to fit its bones and slots.
  if (!state || &state->data() != data.get()) state.emplace(data);
  return state->Initialize(skin, animation);
}

}  // namespace mamori

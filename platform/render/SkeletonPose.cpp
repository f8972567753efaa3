/*
 * Holds one character's pose of a shared skeleton: a local transform per bone, the world
 * transforms worked out from them, and each slot's colour and attachment. Apply writes only what
 * its animation has keys for, so SetToSetupPose must come before it to clear what another
 * animation left behind. UpdateWorld comes last, as the world transforms are stale until then.
 */
#include "platform/render/SkeletonPose.h"

#include <algorithm>

namespace mamori {

SkeletonPose::SkeletonPose(std::shared_ptr<const SkeletonData> data)
    : data_(std::move(data)),
      local_(data_->bones.size()),
      world_(data_->bones.size()),
      slotColor_(data_->slots.size()),
      slotAttachment_(data_->slots.size(), -1) {
  SetToSetupPose();
  UpdateWorld();
}

void SkeletonPose::SetToSetupPose() {
  const auto& bones = data_->bones;
  for (size_t i = 0; i < bones.size(); ++i)
    local_[i] = {bones[i].x, bones[i].y, bones[i].rotation, bones[i].scaleX, bones[i].scaleY};
  const auto& slots = data_->slots;
  for (size_t i = 0; i < slots.size(); ++i) {
    slotColor_[i] = slots[i].color;
    slotAttachment_[i] = slots[i].attachment;
  }
}

std::array<float, 4> SkeletonPose::Sample(const SkeletonTimeline& timeline, float time) {
  const auto& keys = timeline.keys;
  // The last key at or before `time`.
  auto next = std::upper_bound(keys.begin(), keys.end(), time,
                               [](float t, const SkeletonKey& k) { return t < k.time; });
  // Before the first key its value already holds.
  if (next == keys.begin()) return keys.front().value;
  const SkeletonKey& at = *(next - 1);
  if (next == keys.end() || at.curve == SkeletonCurve::Stepped) return at.value;
  // Never divides by zero, as `next` lies after `time` and `at` does not. Keys at 1 s and 3 s give
  // 0.25 at 1.5 s, so 10 to 20 blends to 12.5.
  const float f = (time - at.time) / (next->time - at.time);
  std::array<float, 4> v;
  for (int i = 0; i < 4; ++i) v[i] = at.value[i] + (next->value[i] - at.value[i]) * f;
  return v;
}

void SkeletonPose::Apply(const SkeletonAnimation& animation, float time) {
  const auto& bones = data_->bones;
  for (const SkeletonTimeline& tl : animation.timelines) {
    if (tl.keys.empty()) continue;
    const std::array<float, 4> v = Sample(tl, time);
    switch (tl.kind) {
      // Worked out from the setup pose, not from the current one, so applying again does not add
      // up.
      case SkeletonTimelineKind::Rotate: local_[tl.target].rotation = bones[tl.target].rotation + v[0]; break;
      case SkeletonTimelineKind::Translate:
        local_[tl.target].x = bones[tl.target].x + v[0];
        local_[tl.target].y = bones[tl.target].y + v[1];
        break;
      case SkeletonTimelineKind::Scale:
        local_[tl.target].scaleX = bones[tl.target].scaleX * v[0];
        local_[tl.target].scaleY = bones[tl.target].scaleY * v[1];
        break;
      case SkeletonTimelineKind::Color: slotColor_[tl.target] = {v[0], v[1], v[2], v[3]}; break;
      case SkeletonTimelineKind::Attachment: slotAttachment_[tl.target] = static_cast<int32_t>(v[0]); break;
    }
  }
}

void SkeletonPose::UpdateWorld() {
  const auto& bones = data_->bones;
  for (size_t i = 0; i < bones.size(); ++i) {
    const SkeletonBoneLocal& l = local_[i];
    const Affine2 local = Affine2::Make(l.x, l.y, l.rotation, l.scaleX, l.scaleY);
    const int32_t parent = bones[i].parent;
    // A parent comes before its children in the list, so its world transform is already the new
    // one.
    world_[i] = parent >= 0 ? world_[parent] * local : local;
  }
}

}  // namespace mamori

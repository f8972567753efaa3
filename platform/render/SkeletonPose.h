#pragma once
// One character's pose of a shared skeleton: the bones' local values and
// world maps, the slots' colours and attachments, each kept in a flat array
// indexed like the skeleton's bones and slots. Owned by a SkeletonState.
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/render/Affine2.h"
#include "platform/render/Color.h"
#include "platform/render/SkeletonData.h"

namespace mamori {

struct SkeletonBoneLocal {
  float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
};

class SkeletonPose {
 public:
  explicit SkeletonPose(std::shared_ptr<const SkeletonData> data);

  const SkeletonData& data() const { return *data_; }
  const std::shared_ptr<const SkeletonData>& shared() const { return data_; }

  // Bones, slot colours and slot attachments back to the setup pose.
  void SetToSetupPose();
  // Which skin the slots' attachments come from (index into the skins).
  void SetSkin(int32_t skin) { skin_ = skin; }
  int32_t skin() const { return skin_; }
  // Poses what the animation keys at `time` (seconds into it, already
  // wrapped or clamped by the caller) over the current local values.
  void Apply(const SkeletonAnimation& animation, float time);
  // The world maps from the local values, roots first: bone space to
  // skeleton space (y up).
  void UpdateWorld();

  std::span<const SkeletonBoneLocal> locals() const { return local_; }
  std::span<SkeletonBoneLocal> locals() { return local_; }
  std::span<const Affine2> world() const { return world_; }
  std::span<const Color> slotColors() const { return slotColor_; }
  std::span<const int32_t> slotAttachments() const { return slotAttachment_; }
  // What a slot shows now under the current skin, or null.
  const SkeletonAttachment* AttachmentOf(int32_t slot) const {
    return data_->Attachment(skin_, slot, slotAttachment_[slot]);
  }

  // The value a timeline gives at `time`: before the first key, the first;
  // after the last, the last.
  static std::array<float, 4> Sample(const SkeletonTimeline& timeline, float time);

 private:
  std::shared_ptr<const SkeletonData> data_;
  int32_t skin_ = 0;
  std::vector<SkeletonBoneLocal> local_;
  std::vector<Affine2> world_;
  std::vector<Color> slotColor_;
  std::vector<int32_t> slotAttachment_;
};

}  // namespace mamori

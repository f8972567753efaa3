#pragma once
// What one character plays on its skeleton: a skin, an animation and the
// time into it, and the pose they give. Advanced in game time by the
// skeleton components (SkeletonRenderer, SkeletonGraphic), which own one.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/render/SkeletonPose.h"

namespace mamori {

class SkeletonState {
 public:
  explicit SkeletonState(std::shared_ptr<const SkeletonData> data);

  // Back to the setup pose at time 0, showing `skin` and playing `animation`
  // ("": the default skin; no animation, the setup pose). An unknown name is
  // not taken (the default skin, or no animation, instead); the returned
  // text names it, and is empty when both names are known.
  [[nodiscard]] std::string Initialize(std::string_view skin, std::string_view animation);

  // Each changes only its own part and poses again; an unknown name changes
  // nothing and is named in the returned text.
  [[nodiscard]] std::string SetSkin(std::string_view name);
  // Starts the animation from its beginning ("": none), even when it plays already.
  [[nodiscard]] std::string SetAnimation(std::string_view name);

  // Moves the time on and poses; a negative or non-finite step counts as none.
  void Advance(float seconds);

  // Seconds since the animation started, and where that falls in it: wrapped
  // when it loops, held at its end when it does not.
  double time() const { return time_; }
  float animationTime() const;
  // An animation that does not loop has reached its end.
  bool finished() const;

  const std::string& skinName() const;
  const std::string& animationName() const;
  const SkeletonAnimation* animation() const;
  const SkeletonPose& pose() const { return pose_; }
  const SkeletonData& data() const { return pose_.data(); }

 private:
  void Pose();

  SkeletonPose pose_;
  int32_t skin_ = 0;
  int32_t animation_ = -1;
  double time_ = 0;
};

// What the skeletal components do to (re)start: `state` made for `data` when
// it is not yet, then initialised; "" or the sentence saying what is missing.
[[nodiscard]] std::string RestartSkeleton(std::optional<SkeletonState>& state,
                                          const std::shared_ptr<const SkeletonData>& data, std::string_view skin,
                                          std::string_view animation);

}  // namespace mamori

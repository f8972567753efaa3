#pragma once
// What the two frame animations (on a UI image, on a sprite renderer) share:
// their list of completion callbacks and the routine that steps the frames.
#include <functional>
#include <vector>

#include "platform/core/Routine.h"
#include "platform/render/Sprite.h"

namespace mamori {

// Callbacks without arguments, called in the order added.
class FrameAnimationCallbacks {
 public:
  void Add(std::function<void()> callback) { callbacks_.push_back(std::move(callback)); }
  size_t size() const { return callbacks_.size(); }
  // On a copy, so that a callback may add more or remove the object.
  void Invoke() const {
    std::vector<std::function<void()>> copy = callbacks_;
    for (auto& callback : copy) callback();
  }

 private:
  std::vector<std::function<void()>> callbacks_;
};

// Every `interval` seconds of game time moves `currentClip` on and shows that
// frame; the first frame is whatever the display already shows. Without loop
// (or with nothing to loop over) it calls `onFinished` after the last one and
// ends. The references are the owning component's fields, which outlive it.
Routine StepFrames(const std::vector<Sprite>& clip, const float& interval, const bool& isLoop, int& currentClip,
                   const FrameAnimationCallbacks& onFinished, std::function<void(const Sprite&)> show);

}  // namespace mamori

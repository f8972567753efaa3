#include "presentation/FrameAnimationSteps.h"

namespace mamori {

Routine StepFrames(const std::vector<Sprite>& clip, const float& interval, const bool& isLoop, int& currentClip,
                   const FrameAnimationCallbacks& onFinished, std::function<void(const Sprite&)> show) {
  currentClip = 0;
  for (;;) {
    co_await WaitSeconds{interval};
    ++currentClip;
    if (currentClip >= static_cast<int>(clip.size())) {
      // An empty list has nothing to loop over: it ends like a single run.
      if (!isLoop || clip.empty()) {
        onFinished.Invoke();
        co_return;
      }
      currentClip = 0;
    }
    show(clip[static_cast<size_t>(currentClip)]);
  }
}

}  // namespace mamori

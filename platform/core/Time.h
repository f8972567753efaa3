#pragma once
// The frame's clocks: game time runs at the global time scale, real time does
// not. Owned by the engine and advanced once per frame.
#include <cstdint>

#include "platform/core/Assert.h"

namespace mamori {

class Time {
 public:
  float deltaTime() const { return deltaTime_; }
  float unscaledDeltaTime() const { return unscaledDeltaTime_; }
  double time() const { return time_; }  // game seconds since start
  double realtimeSinceStartup() const { return realTime_; }
  int64_t frameCount() const { return frameCount_; }

  // The scale in force: 0 while anything holds game time still.
  float timeScale() const { return holds_ > 0 ? 0 : timeScale_; }
  // The scale set last, which runs again once every hold is released.
  float chosenTimeScale() const { return timeScale_; }
  void SetTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }

  // A hold stops game time for a while (a cut-in, a message) without taking
  // the scale over: what is set meanwhile is what runs after the last release.
  void Hold() { ++holds_; }
  void Release() {
    MAMORI_ASSERT(holds_ > 0, "game time was released more often than held");
    if (holds_ > 0) --holds_;
  }
  int holds() const { return holds_; }

  // A long stall (a window drag, a debugger) must not teleport the battle.
  static constexpr float kMaxDeltaTime = 1.0f / 3.0f;

  void BeginFrame(double realDelta) {
    if (realDelta < 0) realDelta = 0;
    if (realDelta > kMaxDeltaTime) realDelta = kMaxDeltaTime;
    unscaledDeltaTime_ = static_cast<float>(realDelta);
    deltaTime_ = static_cast<float>(realDelta * timeScale());
    time_ += static_cast<double>(deltaTime_);
    realTime_ += realDelta;
    ++frameCount_;
  }

 private:
  float deltaTime_ = 0;
  float unscaledDeltaTime_ = 0;
  float timeScale_ = 1;
  int holds_ = 0;
  double time_ = 0;
  double realTime_ = 0;
  int64_t frameCount_ = 0;
};

}  // namespace mamori

#pragma once
// The frame's clocks: game time runs at the global time scale, real time does
// not. Owned by the engine and advanced once per frame.
#include <cstdint>

namespace mamori {

class Time {
 public:
  float deltaTime() const { return deltaTime_; }
  float unscaledDeltaTime() const { return unscaledDeltaTime_; }
  double time() const { return time_; }  // game seconds since start
  double realtimeSinceStartup() const { return realTime_; }
  int64_t frameCount() const { return frameCount_; }

  float timeScale() const { return timeScale_; }
  void SetTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }

  // A long stall (a window drag, a debugger) must not teleport the battle.
  static constexpr float kMaxDeltaTime = 1.0f / 3.0f;

  void BeginFrame(double realDelta) {
    if (realDelta < 0) realDelta = 0;
    if (realDelta > kMaxDeltaTime) realDelta = kMaxDeltaTime;
    unscaledDeltaTime_ = static_cast<float>(realDelta);
    deltaTime_ = static_cast<float>(realDelta * timeScale_);
    time_ += static_cast<double>(deltaTime_);
    realTime_ += realDelta;
    ++frameCount_;
  }

 private:
  float deltaTime_ = 0;
  float unscaledDeltaTime_ = 0;
  float timeScale_ = 1;
  double time_ = 0;
  double realTime_ = 0;
  int64_t frameCount_ = 0;
};

}  // namespace mamori

#pragma once
// A small copyable handle to one running tween, returned by the builders for
// chaining (.Ease, .Delay, .OnComplete, .RealTime) and for Kill later. The
// TweenSystem owns the tween; once it ends, every call here does nothing.
#include <cstdint>
#include <functional>

#include "platform/tween/Ease.h"

namespace mamori {

class TweenSystem;

struct TweenId {
  uint32_t slot = 0;  // 0 means none
  uint32_t generation = 0;
  explicit operator bool() const { return slot != 0; }
  friend bool operator==(TweenId, TweenId) = default;
};

class TweenHandle {
 public:
  TweenHandle() = default;
  TweenHandle(TweenSystem* system, TweenId id) : system_(system), id_(id) {}

  // Meant for chaining right after the builder; each returns this handle.
  TweenHandle Ease(tween::EaseType type) const;
  TweenHandle Delay(float seconds) const;
  TweenHandle OnComplete(std::function<void()> callback) const;
  TweenHandle RealTime(bool realTime = true) const;

  // Ends the tween where it is, or at its end value (OnComplete included)
  // when `complete` is set.
  void Kill(bool complete = false) const;
  bool IsActive() const;

  TweenId id() const { return id_; }

 private:
  TweenSystem* system_ = nullptr;
  TweenId id_;
};

}  // namespace mamori

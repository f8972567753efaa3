#pragma once
// A slider's value between its minimum and maximum (0 and 1 by default), with
// listeners told of each change. Drawn by the UI layer.
#include <algorithm>
#include <functional>
#include <vector>

#include "platform/core/Component.h"

namespace mamori {

class Slider : public Component {
 public:
  float value() const { return value_; }
  // Clamped to the range; listeners hear only real changes.
  void SetValue(float v) {
    v = std::clamp(v, minValue, maxValue);
    if (v == value_) return;
    value_ = v;
    for (auto& f : onValueChanged) f(value_);
  }
  float normalizedValue() const { return maxValue > minValue ? (value_ - minValue) / (maxValue - minValue) : 0; }

  float minValue = 0;
  float maxValue = 1;
  std::vector<std::function<void(float)>> onValueChanged;

 private:
  float value_ = 0;
};

}  // namespace mamori

#pragma once
// A slider's value between its minimum and maximum (0 and 1 by default): the
// fill rectangle spans up to the value and the handle sits at it; pressing
// or dragging inside sets it while interactable. Listeners hear each change.
// A component on a UI object; without fill and handle it is a plain value.
#include <cstdint>

#include "platform/core/Ref.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UIEvent.h"

namespace mamori {

class Slider : public Selectable {
 public:
  enum class Direction : uint8_t { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

  float value() const { return value_; }
  // Clamped to the range (and rounded with wholeNumbers); listeners hear
  // only real changes.
  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  float normalizedValue() const { return maxValue > minValue ? (value_ - minValue) / (maxValue - minValue) : 0; }
  void SetNormalizedValue(float t) { SetValue(minValue + (maxValue - minValue) * t); }

  float minValue = 0;
  float maxValue = 1;
  bool wholeNumbers = false;
  Direction direction = Direction::LeftToRight;
  // Stretched from the start of its parent up to the value.
  Ref<RectTransform> fillRect;
  // Placed at the value along its parent; its parent is the area the
  // pointer is measured in (else the fill's parent, else the slider).
  Ref<RectTransform> handleRect;
  UIEvent<float> onValueChanged;

  // Places fill and handle for the value (done on every change).
  void UpdateVisuals();

  void OnEnable() override;
  void LateUpdate() override;
  bool HandlesDrag() const override { return true; }
  bool UsesDragThreshold() const override { return false; }
  void OnPointerDown(const PointerEvent& e) override;
  void OnDrag(const PointerEvent& e) override;

 private:
  float Clamp(float v) const;
  void SetFromPointer(glm::vec2 screen);
  int axis() const { return direction == Direction::LeftToRight || direction == Direction::RightToLeft ? 0 : 1; }
  bool reversed() const { return direction == Direction::RightToLeft || direction == Direction::TopToBottom; }

  float value_ = 0;
  glm::vec2 grabOffset_{0, 0};  // where on the handle it was grabbed
};

}  // namespace mamori

/*
 * Keeps a clamped value and shows it through the anchors of a fill and a handle. Pointer input
 * becomes a fraction of the area's length, passes through SetNormalizedValue to SetValue, and
 * there updates the visuals before listeners are called.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"

namespace mamori {

float Slider::Clamp(float v) const {
  // std::clamp needs its bounds in order, so a minimum above the maximum is swapped first.
  float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  v = std::clamp(v, lo, hi);
  if (wholeNumbers) v = std::round(v);
  return v;
}

void Slider::SetValue(float v) {
  v = Clamp(v);
  if (v == value_) return;
  value_ = v;
  UpdateVisuals();
  onValueChanged.Invoke(value_);
}

void Slider::SetValueWithoutNotify(float v) {
  value_ = Clamp(v);
  UpdateVisuals();
}

void Slider::UpdateVisuals() {
  float t = normalizedValue();
  int a = axis();
  if (RectTransform* fill = fillRect.Get()) {
    glm::vec2 lo = fill->anchorMin(), hi = fill->anchorMax();
    // At t = 0.3 the fill spans 0 to 0.3, or 0.7 to 1 when reversed.
    lo[a] = reversed() ? 1 - t : 0;
    hi[a] = reversed() ? 1 : t;
    fill->SetAnchors(lo, hi);
  }
  if (RectTransform* handle = handleRect.Get()) {
    glm::vec2 lo = handle->anchorMin(), hi = handle->anchorMax();
    lo[a] = hi[a] = reversed() ? 1 - t : t;
    handle->SetAnchors(lo, hi);
  }
}

void Slider::OnEnable() {
  Selectable::OnEnable();
  UpdateVisuals();
}

void Slider::LateUpdate() {
  Selectable::LateUpdate();
  UpdateVisuals();  // picks up a fill or handle given after the value
}

void Slider::SetFromPointer(glm::vec2 screen) {
  const RectTransform* area = nullptr;
  if (RectTransform* h = handleRect.Get()) area = dynamic_cast<const RectTransform*>(h->parent());
  if (!area)
    if (RectTransform* f = fillRect.Get()) area = dynamic_cast<const RectTransform*>(f->parent());
  if (!area) area = dynamic_cast<const RectTransform*>(&transform());
  if (!area) return;
  int a = axis();
  Rect r = area->rect();
  float length = a == 0 ? r.w : r.h;
  glm::vec2 local;
  if (length <= 0 || !area->ScreenPointToLocal(screen, local)) return;
  float from = (a == 0 ? r.x : r.y);
  // With an area from -100 and 200 long, a local 50 gives 150 / 200 = 0.75, or 0.25 when reversed.
  float t = std::clamp((local[a] - grabOffset_[a] - from) / length, 0.0f, 1.0f);
  SetNormalizedValue(reversed() ? 1 - t : t);
}

void Slider::OnPointerDown(const PointerEvent& e) {
  Selectable::OnPointerDown(e);
  if (!interactable()) return;
  // Cleared on each press, so that an earlier grab of the handle doesn't shift a press elsewhere.
  grabOffset_ = {0, 0};
  // Grabbing the handle keeps it under the finger instead of jumping.
  if (RectTransform* h = handleRect.Get(); h && h->ContainsScreenPoint(e.position)) {
    // The value stays as it is on this press; the offset is measured in the same area
    // SetFromPointer uses, which subtracts it on each drag.
    auto* area = dynamic_cast<const RectTransform*>(h->parent());
    glm::vec2 local, center;
    if (area && area->ScreenPointToLocal(e.position, local) &&
        area->ScreenPointToLocal(glm::vec2(h->position()), center))
      grabOffset_ = local - center;
  } else {
    SetFromPointer(e.position);
  }
}

void Slider::OnDrag(const PointerEvent& e) {
  if (interactable()) SetFromPointer(e.position);
}

}  // namespace mamori

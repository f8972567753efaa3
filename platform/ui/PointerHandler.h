#pragma once
// What a UI component implements to take pointer events from the event
// system: presses, releases and clicks, and drags. Mixed into components.
#include <glm/vec2.hpp>

namespace mamori {

struct PointerEvent {
  glm::vec2 position{0, 0};       // screen pixels, y down
  glm::vec2 pressPosition{0, 0};  // where this press began
  glm::vec2 delta{0, 0};          // movement since the previous event of this press
  glm::vec2 scrollDelta{0, 0};    // wheel notches (OnScroll only), as Pointer::scrollDelta
};

// The event system sends a press to the nearest object (the hit one or an
// ancestor) whose handler takes presses, and a drag to the nearest one that
// takes drags; both may be the same component (a slider) or differ (a
// button inside a scroll view: dragging then cancels the button's click).
class PointerHandler {
 public:
  virtual ~PointerHandler() = default;

  virtual bool HandlesPress() const { return false; }
  virtual bool HandlesDrag() const { return false; }
  // The wheel goes to the nearest handler under the pointer that takes it.
  virtual bool HandlesScroll() const { return false; }
  // A drag normally begins once the pointer moved past the drag threshold;
  // false begins it at once (sliders follow the finger from the first pixel).
  virtual bool UsesDragThreshold() const { return true; }

  virtual void OnPointerDown(const PointerEvent&) {}
  // While pressed: the pointer left or came back over the pressed object.
  virtual void OnPointerExit(const PointerEvent&) {}
  virtual void OnPointerEnter(const PointerEvent&) {}
  virtual void OnPointerUp(const PointerEvent&) {}
  // Released over the same object it was pressed on, without a drag taking it.
  virtual void OnPointerClick(const PointerEvent&) {}

  // Sent to the drag handler at the press, before any drag.
  virtual void OnInitializePotentialDrag(const PointerEvent&) {}
  virtual void OnBeginDrag(const PointerEvent&) {}
  virtual void OnDrag(const PointerEvent&) {}
  virtual void OnEndDrag(const PointerEvent&) {}
  virtual void OnScroll(const PointerEvent&) {}
};

}  // namespace mamori

#pragma once
// A scroll view: dragging moves its content inside the viewport, along the
// allowed axes; let go, the content glides on and slows down (real time, so
// it scrolls while the game is paused), and past the ends it is held
// (Clamped) or pulled back (Elastic). normalizedPosition reads and sets the
// scroll: (0, 0) shows the left and bottom ends, (1, 1) the right and top.
// The mouse wheel over it scrolls it too, never past the ends.
// A component on a UI object; the content must be a child of the viewport.
#include <cstdint>

#include <glm/vec2.hpp>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIEvent.h"

namespace mamori {

class ScrollRect : public Component, public PointerHandler {
 public:
  enum class MovementType : uint8_t { Unrestricted, Elastic, Clamped };

  Ref<RectTransform> content;
  // The visible window; this object's rectangle when unset.
  Ref<RectTransform> viewport;
  bool horizontal = true;
  bool vertical = true;
  MovementType movementType = MovementType::Elastic;
  float elasticity = 0.1f;  // seconds to settle back from past an end
  bool inertia = true;
  float decelerationRate = 0.135f;  // fraction of the speed left after a second
  float scrollSensitivity = 120;    // content units per wheel notch
  UIEvent<glm::vec2> onValueChanged;

  glm::vec2 normalizedPosition();
  void SetNormalizedPosition(glm::vec2 position);
  float horizontalNormalizedPosition() { return normalizedPosition().x; }
  float verticalNormalizedPosition() { return normalizedPosition().y; }
  void SetHorizontalNormalizedPosition(float v) { SetNormalizedAxis(0, v); }
  void SetVerticalNormalizedPosition(float v) { SetNormalizedAxis(1, v); }

  // Content units per second.
  glm::vec2 velocity() const { return velocity_; }
  void StopMovement() { velocity_ = {0, 0}; }
  bool isDragging() const { return dragging_; }

  void LateUpdate() override;
  void OnDisable() override;

  bool HandlesDrag() const override { return true; }
  void OnInitializePotentialDrag(const PointerEvent& e) override;
  void OnBeginDrag(const PointerEvent& e) override;
  void OnDrag(const PointerEvent& e) override;
  void OnEndDrag(const PointerEvent& e) override;
  bool HandlesScroll() const override { return true; }
  void OnScroll(const PointerEvent& e) override;

 private:
  struct Bounds {
    glm::vec2 min{0, 0}, max{0, 0};
    glm::vec2 size() const { return max - min; }
    bool operator==(const Bounds&) const = default;
  };
  RectTransform* view();
  void UpdateBounds();
  glm::vec2 CalculateOffset(glm::vec2 delta) const;
  void SetContentPosition(glm::vec2 position);
  void SetNormalizedAxis(int axis, float value);
  float NormalizedAxis(int axis) const;

  Bounds viewBounds_, contentBounds_;
  Bounds prevViewBounds_, prevContentBounds_;
  glm::vec2 prevPosition_{0, 0};
  bool havePrev_ = false;
  glm::vec2 velocity_{0, 0};
  bool dragging_ = false;
  glm::vec2 pointerStart_{0, 0};
  glm::vec2 contentStart_{0, 0};
};

}  // namespace mamori

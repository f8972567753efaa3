#pragma once
// The transform of UI objects: a rectangle placed by anchors in its parent's
// rectangle, a pivot, an anchored position and a size delta, in canvas units
// with y up. Owned by its GameObject (made with World::Create<RectTransform>).
//
// Anchors and pivot are fractions of the parent's rectangle, (0,0) its
// bottom-left and (1,1) its top-right. The size is the anchors' span of the
// parent's size plus sizeDelta; anchoredPosition is the pivot's offset from
// the point between the anchors chosen by the pivot. The local position of
// the Transform always follows (setting either moves the other), and a change
// of a rectangle's size lays out its children at once.
//
// Under a Canvas the world space of UI objects is the screen in pixels (y
// down, as the pointer and the draw list): the canvas places and scales its
// root so, and position()/SetPosition() of any UI object are screen pixels.
#include <array>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/core/Transform.h"
#include "platform/render/Rect.h"

namespace mamori {

class Graphic;
class Mask;

class RectTransform : public Transform {
 public:
  enum class Axis { Horizontal = 0, Vertical = 1 };

  RectTransform() { WantTransformChanges(); }

  const glm::vec2& anchorMin() const { return anchorMin_; }
  const glm::vec2& anchorMax() const { return anchorMax_; }
  const glm::vec2& pivot() const { return pivot_; }
  const glm::vec2& anchoredPosition() const { return anchoredPosition_; }
  const glm::vec2& sizeDelta() const { return sizeDelta_; }
  void SetAnchorMin(glm::vec2 v);
  void SetAnchorMax(glm::vec2 v);
  void SetAnchors(glm::vec2 min, glm::vec2 max);
  void SetPivot(glm::vec2 v);
  void SetAnchoredPosition(glm::vec2 v);
  void SetSizeDelta(glm::vec2 v);

  // Edges relative to the anchors: bottom-left corner from the lower-left
  // anchor, top-right corner from the upper-right anchor.
  glm::vec2 offsetMin() const { return anchoredPosition_ - sizeDelta_ * pivot_; }
  glm::vec2 offsetMax() const { return anchoredPosition_ + sizeDelta_ * (glm::vec2(1) - pivot_); }
  void SetOffsetMin(glm::vec2 v);
  void SetOffsetMax(glm::vec2 v);
  // Makes the rectangle `size` long along the axis, keeping the anchors.
  void SetSizeWithCurrentAnchors(Axis axis, float size);

  // The rectangle in its own local units around the pivot: x, y is the
  // bottom-left (minimum) corner, y grows upwards.
  Rect rect() const { return {-pivot_.x * size_.x, -pivot_.y * size_.y, size_.x, size_.y}; }
  glm::vec2 size() const { return size_; }

  // The corners in world space (screen pixels under a canvas): bottom-left,
  // top-left, top-right, bottom-right of the rectangle.
  std::array<glm::vec3, 4> worldCorners() const;
  // The corners in screen pixels in draw-list order: top-left, top-right,
  // bottom-right, bottom-left (as seen on screen).
  std::array<glm::vec2, 4> screenCorners() const;
  // The axis-aligned screen box around the corners.
  Rect screenBounds() const;
  // A screen point in this rectangle's local units (as rect()); false when
  // the rectangle is collapsed so that no point maps back.
  bool ScreenPointToLocal(glm::vec2 screen, glm::vec2& local) const;
  bool ContainsScreenPoint(glm::vec2 screen) const;

 protected:
  void OnTransformChanged() override;

 private:
  friend class Graphic;
  friend class Mask;
  friend class Canvas;

  // Size and local position from the parent's rectangle; children follow
  // when the rectangle's size or pivot moved.
  void Relayout(bool childrenToo = false);
  glm::vec2 AnchorReference() const;

  glm::vec2 anchorMin_{0.5f, 0.5f};
  glm::vec2 anchorMax_{0.5f, 0.5f};
  glm::vec2 pivot_{0.5f, 0.5f};
  glm::vec2 anchoredPosition_{0, 0};
  glm::vec2 sizeDelta_{100, 100};
  glm::vec2 size_{100, 100};
  // The local position as last derived, to tell our writes from others'.
  glm::vec3 lastLocal_{0, 0, 0};
  const Transform* lastParent_ = nullptr;
  bool applying_ = false;
  // The live graphics and mask on this object, kept by themselves so that
  // drawing and hit tests need not search the components.
  std::vector<Graphic*> graphics_;
  Mask* mask_ = nullptr;
};

}  // namespace mamori

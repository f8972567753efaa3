#pragma once
// Base of the UI components that draw (Image, Text): a colour, whether the
// pointer can hit it, and a state tint that selectables (button states, a
// toggle's mark) multiply in. Lives on an object with a RectTransform.
#include <glm/vec2.hpp>

#include "platform/core/Component.h"
#include "platform/render/Color.h"
#include "platform/render/DrawList.h"
#include "platform/render/Rect.h"

namespace mamori {

class RectTransform;

// Where a canvas is drawing now: the list and the clip from masks (and a
// camera canvas's viewport).
struct CanvasDrawContext {
  DrawList& list;
  bool clipped = false;
  Rect clip;  // screen pixels, when clipped
  bool pixelPerfect = false;  // the canvas asks for corners on whole pixels
  float minTextPixels = 0;     // the Screen's smallest readable text
  // True when a quad or text box with these screen bounds would be seen.
  bool Visible(const Rect& bounds) const {
    if (bounds.w <= 0 && bounds.h <= 0) return false;
    if (!clipped) return true;
    return bounds.x < clip.xMax() && bounds.xMax() > clip.x && bounds.y < clip.yMax() && bounds.yMax() > clip.y;
  }
  // Sets the command's clip from the context.
  void Clip(DrawCommand& c) const {
    c.clipped = clipped;
    c.clip = clip;
  }
};

class Graphic : public Component {
 public:
  Color color = Color::White();
  // Whether the pointer hits it (and so is kept from what lies below).
  bool raycastTarget = true;

  // Null when the object was not made with a RectTransform.
  RectTransform* rectTransform() const;

  // Set by selectables for their states; multiplies `color` when drawn.
  void SetStateTint(Color tint) { stateTint_ = tint; }
  Color stateTint() const { return stateTint_; }
  Color drawColor() const { return color * stateTint_; }

  // Adds this graphic's commands; called by its canvas in hierarchy order.
  virtual void Draw(const CanvasDrawContext& context) const = 0;
  // A hit inside the rectangle may still be refused (a hole that lets
  // touches through); screen pixels.
  virtual bool IsRaycastLocationValid(glm::vec2 screen) const { return true; }

  // Subclasses that override these must call them.
  void OnEnable() override;
  void OnDisable() override;

 private:
  Color stateTint_ = Color::White();
};

}  // namespace mamori

#pragma once
// Keeps a panel that opens beside a point of the screen (a tap) wholly on
// screen and off what must stay in view (the HUD, the tapped spot): at the
// first of its places beside the point that is clear, slid sideways where
// that clears it, else where it covers least. On the panel, whose parent
// sits at the point.
#include <span>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/render/Rect.h"

namespace mamori {

class RectTransform;

struct PlaceBesideDef {
  glm::vec2 point{0, 0};               // screen pixels
  glm::vec2 size{0, 0};                // the panel's, in screen pixels
  std::span<const glm::vec2> offsets;  // of its centre from the point, screen pixels (y down), best first
  Rect screen;
  std::span<const Rect> keepClear;
  float margin = 12;  // kept free at the screen's edges and around what stays clear
};

// The panel's rectangle in screen pixels.
Rect PlaceBeside(const PlaceBesideDef& def);

class StayOnScreen : public Component {
 public:
  float margin = 12;  // screen pixels
  // Places to try after the authored one, as anchored positions (canvas
  // units, y up); none: the authored place mirrored to the point's other side.
  std::vector<glm::vec2> alternatives;
  // Rectangles left uncovered while they are shown.
  std::vector<Ref<RectTransform>> keepClearOf;

  void Start() override;
  void LateUpdate() override;
  // Places the panel now; those it keeps clear of that are panels too go first.
  void Settle();

 private:
  glm::vec2 authored_{0, 0};
  glm::vec2 lastPoint_{0, 0}, lastSize_{0, 0};
  Rect lastScreen_, lastPlaced_;
  std::vector<Rect> lastClear_;
  std::vector<glm::vec2> lastOffsets_;
  bool started_ = false;
  bool settling_ = false;
};

}  // namespace mamori

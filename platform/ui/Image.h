#pragma once
// A UI picture: a sprite (or a plain quad when it has none) stretched over
// its rectangle, tinted by its colour, optionally filled only from the left.
// A component on a UI object; hidden when disabled.
#include "platform/render/Sprite.h"
#include "platform/ui/Graphic.h"

namespace mamori {

class Image : public Graphic {
 public:
  Sprite sprite;
  // Fraction of the width drawn, from the left (gauges); 1 draws it all.
  // The pointer hits the whole rectangle whatever the fill.
  float fillAmount = 1;

  void Draw(const CanvasDrawContext& context) const override;
};

}  // namespace mamori

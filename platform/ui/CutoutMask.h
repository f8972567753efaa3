#pragma once
// A cover over its rectangle (stretched, the whole screen) in its colour,
// with a hole where another UI object's rectangle lies: the hole moves and
// grows with that object's position and scale. The cover takes every touch,
// also inside the hole, unless a CutoutRaycastFilter beside it is enabled.
// A component on a UI object; the hole object is usually its sibling.
#include "platform/core/Ref.h"
#include "platform/render/Rect.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Graphic.h"

namespace mamori {

class CutoutMask : public Graphic {
 public:
  // Its rectangle, as the screen box around it (rotation is not followed),
  // is the hole. Unset, destroyed or inactive: no hole.
  Ref<RectTransform> hole;
  // Drawn over the hole in the cover's colour, so that its transparent part
  // alone is open (a picture with a round window gives a round hole). Empty:
  // the whole box is open. Touches go by the box either way.
  Sprite holeSprite;

  // The hole in screen pixels; false when there is none.
  bool HoleBounds(Rect& bounds) const;

  void Draw(const CanvasDrawContext& context) const override;
  // Inside the hole, with the filter beside it enabled: let through.
  bool IsRaycastLocationValid(glm::vec2 screen) const override;
};

}  // namespace mamori

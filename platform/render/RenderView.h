#pragma once
// What a world renderer sees of the camera drawing it this frame: the camera,
// its projection and its viewport in pixels. Made by the render system.
#include "platform/render/Projection.h"
#include "platform/render/Rect.h"

namespace mamori {

class Camera;

struct RenderView {
  const Camera* camera = nullptr;
  OrthoProjection projection;
  Rect viewport;  // screen pixels; every world command is clipped to it

  // Whether a screen-space box (min and max corners) touches the viewport.
  bool Overlaps(float x0, float y0, float x1, float y1) const {
    return x1 >= viewport.x && x0 <= viewport.xMax() && y1 >= viewport.y && y0 <= viewport.yMax();
  }
};

}  // namespace mamori

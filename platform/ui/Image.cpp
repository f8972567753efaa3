/*
 * Adds one quad for the picture, or none when it has no rectangle, is fully transparent, unfilled
 * or outside the clip.
 */
#include "platform/ui/Image.h"

#include <algorithm>

#include <glm/glm.hpp>

#include "platform/ui/RectTransform.h"

namespace mamori {

void Image::Draw(const CanvasDrawContext& context) const {
  const RectTransform* rt = rectTransform();
  Color c = drawColor();
  float fill = std::clamp(fillAmount, 0.0f, 1.0f);
  if (!rt || c.a <= 0 || fill <= 0) return;
  if (!context.Visible(rt->screenBounds())) return;
  DrawCommand& d = context.list.Add(DrawKind::Quad);
  d.corners = rt->screenCorners();
  if (context.pixelPerfect)
    for (glm::vec2& p : d.corners) p = glm::round(p);
  d.color = c;
  d.image = sprite.image;
  d.uv = sprite.uv;
  // The corners still span the whole rectangle; the fill travels with the command.
  d.fill = fill;
  context.Clip(d);
}

}  // namespace mamori

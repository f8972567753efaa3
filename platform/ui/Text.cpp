#include "platform/ui/Text.h"

#include <algorithm>

#include <glm/glm.hpp>

#include "platform/ui/RectTransform.h"

namespace mamori {

void Text::Draw(const CanvasDrawContext& context) const {
  const RectTransform* rt = rectTransform();
  Color c = drawColor();
  if (!rt || text.empty() || visibleCharacters == 0 || c.a <= 0) return;
  Rect box = rt->screenBounds();
  // Unwrapped lines may run outside the box, so only wrapped text is culled.
  if (wrap && !context.Visible(box)) return;
  // Pixels per local unit upwards: the canvas scale times any scaling above.
  float pixelsPerUnit = glm::length(glm::vec3(rt->localToWorld()[1]));
  if (pixelsPerUnit <= 0) return;
  DrawCommand& d = context.list.Add(DrawKind::Text);
  d.text = text;
  d.color = c;
  // A small screen draws small labels at the size it can still be read at.
  d.fontSize = std::max(fontSize * pixelsPerUnit, context.minTextPixels);
  d.corners[0] = {box.x, box.y};
  d.size = {box.w, box.h};
  d.align = alignment;
  d.wrap = wrap && !shrinkToFit;
  d.shrinkToFit = shrinkToFit;
  d.lineSpacing = lineSpacing;
  d.visibleCharacters = visibleCharacters;
  context.Clip(d);
}

}  // namespace mamori

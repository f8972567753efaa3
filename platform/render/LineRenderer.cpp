#include "platform/render/LineRenderer.h"

#include <algorithm>

#include "platform/core/Transform.h"

namespace mamori {

void LineRenderer::Grow(size_t index, const glm::vec3& point) {
  points.resize(index + 1, point);
}

bool LineRenderer::Prepare(const RenderView& view, float& sortDepth) {
  if (points.size() < 2) return false;
  screen_.resize(points.size());
  for (size_t i = 0; i < points.size(); ++i) screen_[i] = glm::vec2(view.projection.WorldToScreen(points[i]));
  sortDepth = view.projection.WorldToScreen(transform().position()).y;
  float halfWidth = 0.5f * (widthInPixels ? width : width * view.projection.pixelsPerUnit);
  glm::vec2 lo = screen_[0], hi = screen_[0];
  for (const glm::vec2& s : screen_) {
    lo = glm::min(lo, s);
    hi = glm::max(hi, s);
  }
  return view.Overlaps(lo.x - halfWidth, lo.y - halfWidth, hi.x + halfWidth, hi.y + halfWidth);
}

void LineRenderer::Draw(DrawList& list, const RenderView& view) {
  DrawCommand& c = list.Add(DrawKind::Line);
  c.color = color;
  c.width = widthInPixels ? width : width * view.projection.pixelsPerUnit;
  c.points.assign(screen_.begin(), screen_.end());
}

}  // namespace mamori

/*
 * Projects a world-space strip to screen pixels, culls it by its bounding box and emits it as line
 * commands. Prepare caches projected points for the strip and its track, and Draw reads them, so
 * Draw needs a Prepare for the same view and points first. A strip longer than two is projected
 * again in Draw.
 */
#include "platform/render/LineRenderer.h"

#include <algorithm>

#include "platform/core/Transform.h"

namespace mamori {

// A gap is filled with the new point too: index 4 on a strip of two sets points 2, 3 and 4 to it.
void LineRenderer::Grow(size_t index, const glm::vec3& point) {
  points.resize(index + 1, point);
}

bool LineRenderer::Prepare(const RenderView& view, float& sortDepth) {
  if (points.size() < 2) return false;
  sortDepth = view.projection.ScreenY(transform().position());
  float halfWidth = 0.5f * (widthInPixels ? width : width * view.projection.pixelsPerUnit);
  glm::vec2 lo = view.projection.WorldToScreen2D(points[0]), hi = lo;
  screen_[0] = lo;
  for (size_t i = 1; i < points.size(); ++i) {
    const glm::vec2 s = view.projection.WorldToScreen2D(points[i]);
    if (i < screen_.size()) screen_[i] = s;
    lo = glm::min(lo, s);
    hi = glm::max(hi, s);
  }
  if (trackColor.a > 0) {
    // The box grows by the wider of the two strips, so a thick track is not culled while its edge
    // still shows.
    halfWidth = std::max(halfWidth, 0.5f * (widthInPixels ? trackWidth : trackWidth * view.projection.pixelsPerUnit));
    for (size_t i = 0; i < track.size(); ++i) {
      trackScreen_[i] = view.projection.WorldToScreen2D(track[i]);
      lo = glm::min(lo, trackScreen_[i]);
      hi = glm::max(hi, trackScreen_[i]);
    }
  }
  return view.Overlaps(lo.x - halfWidth, lo.y - halfWidth, hi.x + halfWidth, hi.y + halfWidth);
}

void LineRenderer::Draw(DrawList& list, const RenderView& view) {
  // Added before the strip, so the strip paints over it.
  if (trackColor.a > 0) {
    DrawCommand& t = list.Add(DrawKind::Line);
    t.color = trackColor;
    t.width = widthInPixels ? trackWidth : trackWidth * view.projection.pixelsPerUnit;
    t.points.assign(trackScreen_.begin(), trackScreen_.end());
  }
  DrawCommand& c = list.Add(DrawKind::Line);
  c.color = color;
  c.width = widthInPixels ? width : width * view.projection.pixelsPerUnit;
  if (points.size() <= screen_.size()) {
    c.points.assign(screen_.begin(), screen_.begin() + static_cast<std::ptrdiff_t>(points.size()));
    return;
  }
  c.points.resize(points.size());
  for (size_t i = 0; i < points.size(); ++i) c.points[i] = view.projection.WorldToScreen2D(points[i]);
}

}  // namespace mamori

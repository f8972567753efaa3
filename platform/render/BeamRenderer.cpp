/*
 * Projects the two ends of a beam to the screen and widens the line between them into a quad.
 * Prepare stores the corners that Draw then copies into a command, so it must run first for the
 * same view.
 */
#include "platform/render/BeamRenderer.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "platform/core/Transform.h"
#include "platform/render/DrawList.h"
#include "platform/render/RenderView.h"

namespace mamori {

bool BeamRenderer::Prepare(const RenderView& view, float& sortDepth) {
  const Transform& t = transform();
  const glm::vec3 start = t.position();
  const glm::vec3 end = start + t.forward() * (length * std::abs(t.lossyScale().z));
  const glm::vec2 s(view.projection.WorldToScreen(start));
  const glm::vec2 e(view.projection.WorldToScreen(end));
  const glm::vec2 along = e - s;
  const float pixels = glm::length(along);
  // Also keeps the division below away from zero, and rejects a NaN length.
  if (!(pixels > 0.5f)) return false;  // seen end on: nothing to draw
  const glm::vec2 dir = along / pixels;
  // Half the width to each side: 0.3 units at 100 pixels per unit gives 15 pixels. For a beam
  // running right this points down the screen, so subtracting it gives the top edge.
  const glm::vec2 across = glm::vec2(-dir.y, dir.x) * (0.5f * width * view.projection.pixelsPerUnit);
  // Top-left, top-right, bottom-right, bottom-left of the image: u runs from start to end.
  corners_ = {s - across, e - across, e + across, s + across};
  sortDepth = s.y;
  glm::vec2 lo = corners_[0], hi = corners_[0];
  for (const glm::vec2& c : corners_) {
    lo = glm::min(lo, c);
    hi = glm::max(hi, c);
  }
  return view.Overlaps(lo.x, lo.y, hi.x, hi.y);
}

void BeamRenderer::Draw(DrawList& list, const RenderView&) {
  DrawCommand& c = list.Add(DrawKind::Quad);
  c.color = color;
  c.corners = corners_;
  c.image = sprite.image;
  c.uv = sprite.uv;
}

}  // namespace mamori

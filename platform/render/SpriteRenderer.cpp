/*
 * Places a sprite as an upright screen rectangle. Prepare works out the box and the mirroring and
 * culls; Draw turns what it stored into one quad, so it must follow a Prepare that returned true.
 */
#include "platform/render/SpriteRenderer.h"

#include <cmath>

#include "platform/core/Transform.h"

namespace mamori {

bool SpriteRenderer::Prepare(const RenderView& view, float& sortDepth) {
  const Transform& t = transform();
  glm::vec3 scale = t.lossyScale();
  const glm::vec2 p = view.projection.WorldToScreen2D(t.position());
  float ppu = view.projection.pixelsPerUnit;
  float w = sprite.size.x * std::abs(scale.x) * ppu;
  float h = sprite.size.y * std::abs(scale.y) * ppu;
  float left = p.x - sprite.pivot.x * w;
  // The pivot counts up from the bottom but screen y grows downwards: pivot y 0 puts the top a
  // full h above p.y.
  float top = p.y - (1.0f - sprite.pivot.y) * h;
  sortDepth = p.y;
  if (!view.Overlaps(left, top, left + w, top + h)) return false;
  box_ = {left, top, left + w, top + h};
  mirrored_ = flipX != (scale.x < 0);
  return true;
}

void SpriteRenderer::Draw(DrawList& list, const RenderView&) {
  DrawCommand& c = list.Add(DrawKind::Quad);
  c.color = color;
  c.corners = {glm::vec2{box_.x, box_.y}, glm::vec2{box_.z, box_.y}, glm::vec2{box_.z, box_.w},
               glm::vec2{box_.x, box_.w}};
  c.image = sprite.image;
  c.uv = sprite.uv;
  if (mirrored_) std::swap(c.uv[0], c.uv[2]);
}

}  // namespace mamori

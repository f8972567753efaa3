/*
 * Maps the current pose to screen quads in Prepare and keeps them in quads_; Draw then only hands
 * that list on, so it shows whatever the last Prepare built.
 */
#include "platform/render/SkeletonRenderer.h"

#include "platform/core/Transform.h"

namespace mamori {

bool SkeletonRenderer::Prepare(const RenderView& view, float& sortDepth) {
  if (!state_) return false;
  const Transform& t = transform();
  const glm::vec3 scale = t.lossyScale();
  const glm::vec3 p = view.projection.WorldToScreen(t.position());
  // Pixels per skeleton unit: at 100 pixels per world unit and a unitScale of 0.01, one.
  const float perUnit = view.projection.pixelsPerUnit * unitScale;
  const float sx = perUnit * scale.x * (flipX ? -1.0f : 1.0f);
  const float sy = perUnit * scale.y;
  // Screen y grows downwards, skeleton y upwards.
  const Affine2 toScreen{sx, 0, 0, -sy, p.x, p.y};
  const Rect box = BuildSkeletonQuads(state_->pose(), toScreen, color, quads_);
  sortDepth = p.y;
  return !quads_.empty() && view.Overlaps(box.x, box.y, box.xMax(), box.yMax());
}

void SkeletonRenderer::Draw(DrawList& list, const RenderView&) { AddSkeletonQuads(quads_, list); }

}  // namespace mamori

/*
 * Turns a pose into screen quads, then the quads into draw commands. BuildSkeletonQuads refills
 * the caller's vector and returns its bounds, so a renderer can cull before AddSkeletonQuads reads
 * the same vector. The quads point at attachments inside the skeleton data, which must stay alive
 * until they are drawn.
 */
#include "platform/render/SkeletonQuads.h"

#include <algorithm>

#include <glm/common.hpp>

namespace mamori {

Rect BuildSkeletonQuads(const SkeletonPose& pose, const Affine2& toScreen, Color tint, std::vector<SkeletonQuad>& out) {
  out.clear();
  const auto& slots = pose.data().slots;
  const auto world = pose.world();
  const auto colors = pose.slotColors();
  glm::vec2 lo(0), hi(0);
  for (size_t i = 0; i < slots.size(); ++i) {
    const SkeletonAttachment* a = pose.AttachmentOf(static_cast<int32_t>(i));
    if (!a) continue;
    const Color color = colors[i] * tint;
    // Negated so that a NaN opacity is skipped too.
    if (!(color.a > 0)) continue;
    const Affine2 m = toScreen * world[slots[i].bone];
    SkeletonQuad& q = out.emplace_back();
    q.attachment = a;
    q.color = color;
    for (int k = 0; k < 4; ++k) q.corners[k] = m(a->corners[k]);
    // The box starts at a real corner; starting from 0,0 would stretch it to the screen's origin.
    if (out.size() == 1) lo = hi = q.corners[0];
    for (const glm::vec2& p : q.corners) {
      lo = glm::min(lo, p);
      hi = glm::max(hi, p);
    }
  }
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

void AddSkeletonQuads(std::span<const SkeletonQuad> quads, DrawList& list, const Rect* clip) {
  for (const SkeletonQuad& q : quads) {
    DrawCommand& c = list.Add(DrawKind::Quad);
    c.corners = q.corners;
    c.color = q.color;
    c.image = q.attachment->image;
    if (clip) {
      c.clipped = true;
      c.clip = *clip;
    }
  }
}

}  // namespace mamori

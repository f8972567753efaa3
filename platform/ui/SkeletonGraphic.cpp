#include "platform/ui/SkeletonGraphic.h"

#include "platform/ui/RectTransform.h"

namespace mamori {

void SkeletonGraphic::Draw(const CanvasDrawContext& context) const {
  const RectTransform* rt = rectTransform();
  const Color tint = drawColor();
  if (!rt || !state_ || !(tint.a > 0)) return;
  // The plane of the object only: UI lies flat on the screen.
  const glm::mat4& m = rt->localToWorld();
  // glm matrices are indexed by column: the x axis, the y axis, then the translation in column 3.
  Affine2 toScreen{m[0][0], m[0][1], m[1][0], m[1][1], m[3][0], m[3][1]};
  if (flipX) toScreen = toScreen * Affine2::Scale(-1, 1);
  const Rect box = BuildSkeletonQuads(state_->pose(), toScreen, tint, quads_);
  // Culling comes after building because the box is known only from the posed quads.
  if (quads_.empty() || !context.Visible(box)) return;
  AddSkeletonQuads(quads_, context.list, context.clipped ? &context.clip : nullptr);
}

}  // namespace mamori

#include "platform/ui/CutoutMask.h"

#include <glm/glm.hpp>

#include "platform/core/GameObject.h"
#include "platform/ui/CutoutRaycastFilter.h"
#include "platform/ui/RectTransform.h"

namespace mamori {
namespace {

void AddBand(const CanvasDrawContext& context, Rect r, Color color) {
  if (r.w <= 0 || r.h <= 0 || !context.Visible(r)) return;
  DrawCommand& d = context.list.Add(DrawKind::Quad);
  d.corners = {glm::vec2(r.x, r.y), {r.xMax(), r.y}, {r.xMax(), r.yMax()}, {r.x, r.yMax()}};
  if (context.pixelPerfect)
    for (glm::vec2& p : d.corners) p = glm::round(p);
  d.color = color;
  context.Clip(d);
}

// Edges on whole pixels: the bands and the hole's picture are drawn by
// different rasterizer paths, which round a shared edge between pixels apart,
// leaving a row covered twice (dark) or not at all (light).
Rect WholePixels(const Rect& r) {
  const glm::vec2 lo = glm::round(glm::vec2(r.x, r.y)), hi = glm::round(glm::vec2(r.xMax(), r.yMax()));
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

}  // namespace

bool CutoutMask::HoleBounds(Rect& bounds) const {
  const RectTransform* rt = hole.Get();
  if (!rt || !rt->gameObject().activeInHierarchy()) return false;
  bounds = WholePixels(rt->screenBounds());
  return bounds.w > 0 && bounds.h > 0;
}

void CutoutMask::Draw(const CanvasDrawContext& context) const {
  const RectTransform* rt = rectTransform();
  const Color c = drawColor();
  if (!rt || c.a <= 0) return;
  const Rect cover = WholePixels(rt->screenBounds());
  Rect whole;
  const Rect open = HoleBounds(whole) ? whole.Intersect(cover) : Rect{};
  if (open.w <= 0 || open.h <= 0) {  // no hole, or one off the cover
    AddBand(context, cover, c);
    return;
  }
  // Four bands around the hole: above and below across the whole width,
  // left and right beside it. They share edges, so nothing is drawn twice.
  AddBand(context, {cover.x, cover.y, cover.w, open.y - cover.y}, c);
  AddBand(context, {cover.x, open.yMax(), cover.w, cover.yMax() - open.yMax()}, c);
  AddBand(context, {cover.x, open.y, open.x - cover.x, open.h}, c);
  AddBand(context, {open.xMax(), open.y, cover.xMax() - open.xMax(), open.h}, c);
  if (holeSprite.empty()) return;
  // The picture over the whole hole, cut to the cover.
  DrawCommand& d = context.list.Add(DrawKind::Quad);
  d.corners = {glm::vec2(whole.x, whole.y), {whole.xMax(), whole.y}, {whole.xMax(), whole.yMax()},
               {whole.x, whole.yMax()}};
  if (context.pixelPerfect)
    for (glm::vec2& p : d.corners) p = glm::round(p);
  d.color = c;
  d.image = holeSprite.image;
  d.uv = holeSprite.uv;
  d.clipped = true;
  d.clip = context.clipped ? context.clip.Intersect(cover) : cover;
}

bool CutoutMask::IsRaycastLocationValid(glm::vec2 screen) const {
  const auto* filter = gameObject().GetComponent<CutoutRaycastFilter>();
  if (!filter || !filter->isActiveAndEnabled()) return true;
  Rect open;
  return !(HoleBounds(open) && open.Contains(screen.x, screen.y));
}

}  // namespace mamori

/*
 * Fits a UI tree to the screen or to a camera's viewport, then walks it to draw it or to find what
 * lies under a point. Refresh sets the scale and, for a root canvas, the RectTransform that the
 * tree hangs from. Draw and Raycast both refresh first and share Walk, so what can be hit follows
 * the same order and clipping as what is drawn. OnEnable and OnDisable enter and remove the canvas
 * in the CanvasSystem.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Maths.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/ui/CanvasSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RectTransform.h"

namespace mamori {

// Blends the two ratios as powers of two. A 3840x1080 viewport against 1920x1080 gives logs 1 and
// 0; a match of 0.5 makes that 0.5, a scale of about 1.41. Sizes of zero or less give 1, which
// keeps the logarithms defined.
float Canvas::ScaleFor(glm::vec2 viewport, glm::vec2 reference, float match) {
  if (viewport.x <= 0 || viewport.y <= 0 || reference.x <= 0 || reference.y <= 0) return 1;
  float logW = maths::Log2(viewport.x / reference.x);
  float logH = maths::Log2(viewport.y / reference.y);
  float t = std::clamp(match, 0.0f, 1.0f);
  return maths::Exp2(logW + (logH - logW) * t);
}

RectTransform* Canvas::rectTransform() const { return dynamic_cast<RectTransform*>(&transform()); }

const Camera* Canvas::renderCamera() const {
  if (renderMode != CanvasRenderMode::ScreenSpaceCamera) return nullptr;
  return worldCamera.Get();
}

// Disabled canvases further up do not count, so an inner canvas becomes a root while the outer one
// is off.
bool Canvas::isRootCanvas() const {
  for (const Transform* t = transform().parent(); t; t = t->parent())
    if (const auto* c = t->gameObject().GetComponent<Canvas>(); c && c->isActiveAndEnabled()) return false;
  return true;
}

void Canvas::Refresh() {
  RectTransform* rt = rectTransform();
  if (!rt) return;
  if (const Camera* cam = renderCamera()) {
    pixelRect_ = cam->pixelRect();
  } else {
    const Screen& screen = engine().Service<Screen>();
    pixelRect_ = {0, 0, static_cast<float>(screen.width), static_cast<float>(screen.height)};
  }
  scale_ = ScaleFor({pixelRect_.w, pixelRect_.h}, referenceResolution, matchWidthOrHeight);
  // An inner canvas still gets its viewport and scale above, but its rectangle is left to the
  // outer layout.
  if (!isRootCanvas()) return;

  // Size in canvas units: 2560x1440 pixels at a scale of 1.333 is 1920x1080. The comparisons below
  // skip setters whose value is already in place.
  glm::vec2 size(pixelRect_.w / scale_, pixelRect_.h / scale_);
  if (rt->pivot() != glm::vec2(0.5f)) rt->SetPivot(glm::vec2(0.5f));
  if (rt->sizeDelta() != size) rt->SetSizeDelta(size);
  // World space of the tree is screen pixels, y down: units scale up and flip.
  glm::vec3 center(pixelRect_.x + pixelRect_.w * 0.5f, pixelRect_.y + pixelRect_.h * 0.5f, 0);
  glm::vec3 scale(scale_, -scale_, 1);
  if (Transform* parent = rt->parent()) {
    glm::vec3 ps = parent->lossyScale();
    // Dividing by the parent's scale cancels it out in world space; an axis where the parent's
    // scale is 0 is left undivided.
    for (int i = 0; i < 3; ++i) scale[i] = ps[i] != 0 ? scale[i] / ps[i] : scale[i];
    if (rt->localScale() != scale) rt->SetLocalScale(scale);
    if (rt->rotation() != glm::quat(1, 0, 0, 0)) rt->SetRotation(glm::quat(1, 0, 0, 0));
    // A small tolerance, since a position that passes through the parent's transform may come back
    // slightly rounded.
    if (glm::length(rt->position() - center) > 1e-3f) rt->SetPosition(center);
  } else {
    if (rt->localScale() != scale) rt->SetLocalScale(scale);
    if (rt->localRotation() != glm::quat(1, 0, 0, 0)) rt->SetLocalRotation(glm::quat(1, 0, 0, 0));
    if (rt->localPosition() != center) rt->SetLocalPosition(center);
  }
}

// Visits a node's graphics before its children, so children lie on top. The clip is passed by
// value, so a mask narrows it for its own branch and not for siblings.
void Canvas::WalkNode(RectTransform& rt, bool clipped, Rect clip, const Visitor& visit) {
  if (!rt.gameObject().activeInHierarchy()) return;
  const Mask* mask = rt.mask_;
  bool drawn = !mask || mask->showMaskGraphic;
  // A mask's own graphics get the clip from outside, as its box applies to what is below it.
  for (Graphic* g : rt.graphics_) visit(*g, clipped, clip, drawn);
  if (mask) {
    Rect box = rt.screenBounds();
    clip = clipped ? clip.Intersect(box) : box;
    clipped = true;
  }
  // Nothing below an empty clip can be seen or hit.
  if (clipped && (clip.w <= 0 || clip.h <= 0)) return;
  for (size_t i = 0; i < rt.childCount(); ++i)
    if (auto* child = dynamic_cast<RectTransform*>(rt.GetChild(i))) WalkNode(*child, clipped, clip, visit);
}

void Canvas::Walk(const Visitor& visit) {
  RectTransform* rt = rectTransform();
  if (!rt) return;
  // A camera canvas starts out clipped to its viewport; an overlay starts unclipped.
  bool clipped = renderCamera() != nullptr;
  WalkNode(*rt, clipped, pixelRect_, visit);
}

void Canvas::Draw(DrawList& list) {
  Refresh();
  const Screen* screen = engine().FindService<Screen>();
  const float minText = screen ? screen->minTextPixels : 0;
  Walk([&](Graphic& g, bool clipped, const Rect& clip, bool drawn) {
    if (!drawn) return;
    CanvasDrawContext context{list, clipped, clip, pixelPerfect, minText};
    g.Draw(context);
  });
}

Graphic* Canvas::Raycast(glm::vec2 p) {
  Refresh();
  if (renderCamera() && !pixelRect_.Contains(p.x, p.y)) return nullptr;
  Graphic* top = nullptr;
  // Ignores the drawn flag, so a mask's hidden graphic can still be hit.
  Walk([&](Graphic& g, bool clipped, const Rect& clip, bool) {
    if (!g.raycastTarget) return;
    if (clipped && !clip.Contains(p.x, p.y)) return;
    const RectTransform* rt = g.rectTransform();
    if (!rt || !rt->ContainsScreenPoint(p) || !g.IsRaycastLocationValid(p)) return;
    top = &g;  // later in drawing order lies on top
  });
  return top;
}

void Canvas::OnEnable() {
  if (!rectTransform()) {
    engine().log().Error("Canvas on \"" + gameObject().name() +
                         "\" needs a RectTransform (create the object with World::Create<RectTransform>)");
    // Such a canvas stays unregistered; OnDisable copes because Unregister skips canvases without
    // a slot.
    return;
  }
  engine().Service<CanvasSystem>().Register(this);
  Refresh();
}

void Canvas::OnDisable() {
  if (auto* system = engine().FindService<CanvasSystem>()) system->Unregister(this);
}

}  // namespace mamori

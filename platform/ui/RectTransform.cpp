/*
 * Derives size and local position from anchors, pivot, anchoredPosition_ and sizeDelta_, and keeps
 * both directions in step. The setters store a value and call Relayout, which pushes the result
 * into the transform; OnTransformChanged takes a position set from outside back into
 * anchoredPosition_. lastLocal_ is the position both last agreed on, and applying_ keeps
 * Relayout's own write from coming back as an outside change.
 */
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace mamori {
namespace {

const RectTransform* AsRect(const Transform* t) { return dynamic_cast<const RectTransform*>(t); }

}  // namespace

// The point, in the parent's local space, that anchoredPosition_ is measured from. For a parent
// 200 wide with pivot 0.5, anchors 0 to 1 and an own pivot of 0.25, x is -100 + 200 * 0.25 = -50.
glm::vec2 RectTransform::AnchorReference() const {
  const RectTransform* p = AsRect(parent());
  if (!p) return {0, 0};
  glm::vec2 ps = p->size();
  glm::vec2 parentMin = -p->pivot() * ps;
  return parentMin + ps * (anchorMin_ + (anchorMax_ - anchorMin_) * pivot_);
}

void RectTransform::Relayout(bool childrenToo) {
  const RectTransform* p = AsRect(parent());
  glm::vec2 ps = p ? p->size() : glm::vec2(0);
  // A parent 200 wide, anchors 0 to 1 and a delta of -20 give 180.
  glm::vec2 size = ps * (anchorMax_ - anchorMin_) + sizeDelta_;
  if (size != size_) {
    size_ = size;
    // Children take their size and anchor points from this size.
    childrenToo = true;
  }
  glm::vec3 lp = localPosition();
  glm::vec3 want(AnchorReference() + anchoredPosition_, lp.z);
  if (want != lp) {
    lastLocal_ = want;
    applying_ = true;
    SetLocalPosition(want);
    applying_ = false;
  }
  if (childrenToo)
    for (Transform* c : children())
      if (auto* rc = dynamic_cast<RectTransform*>(c)) rc->Relayout();
}

void RectTransform::OnTransformChanged() {
  if (applying_) return;
  glm::vec3 lp = localPosition();
  if (parent() != lastParent_) {
    lastParent_ = parent();
    // A move that kept the world place changed the local position: keep
    // that place; otherwise keep the anchored position in the new parent.
    if (lp != lastLocal_) anchoredPosition_ = glm::vec2(lp) - AnchorReference();
    lastLocal_ = lp;
    Relayout(true);
    return;
  }
  if (lp != lastLocal_) {
    // Someone set the local position (a tween, SetPosition): follow it.
    anchoredPosition_ = glm::vec2(lp) - AnchorReference();
    lastLocal_ = lp;
  }
}

void RectTransform::SetAnchorMin(glm::vec2 v) {
  anchorMin_ = v;
  Relayout();
}
void RectTransform::SetAnchorMax(glm::vec2 v) {
  anchorMax_ = v;
  Relayout();
}
void RectTransform::SetAnchors(glm::vec2 min, glm::vec2 max) {
  anchorMin_ = min;
  anchorMax_ = max;
  Relayout();
}
void RectTransform::SetPivot(glm::vec2 v) {
  if (v == pivot_) return;
  pivot_ = v;
  // The size is unchanged, but the children's reference points depend on this pivot.
  Relayout(true);
}
void RectTransform::SetAnchoredPosition(glm::vec2 v) {
  anchoredPosition_ = v;
  Relayout();
}
void RectTransform::SetSizeDelta(glm::vec2 v) {
  sizeDelta_ = v;
  Relayout();
}

void RectTransform::SetOffsetMin(glm::vec2 v) {
  glm::vec2 offset = v - offsetMin();
  // Moves the lower corner and leaves the upper one: with pivot 0.5, an offset of 10 shrinks the
  // size by 10 and shifts the position by 5.
  sizeDelta_ -= offset;
  anchoredPosition_ += offset * (glm::vec2(1) - pivot_);
  Relayout();
}

void RectTransform::SetOffsetMax(glm::vec2 v) {
  glm::vec2 offset = v - offsetMax();
  sizeDelta_ += offset;
  anchoredPosition_ += offset * pivot_;
  Relayout();
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  int i = static_cast<int>(axis);
  const RectTransform* p = AsRect(parent());
  float ps = p ? p->size()[i] : 0;
  // Solves Relayout's size formula for the delta: 150 wanted under a parent 200 wide with anchors
  // 0 to 1 gives -50.
  sizeDelta_[i] = size - ps * (anchorMax_[i] - anchorMin_[i]);
  Relayout();
}

std::array<glm::vec3, 4> RectTransform::worldCorners() const {
  Rect r = rect();
  const glm::mat4& m = localToWorld();
  auto at = [&](float x, float y) { return glm::vec3(m * glm::vec4(x, y, 0, 1)); };
  return {at(r.x, r.y), at(r.x, r.yMax()), at(r.xMax(), r.yMax()), at(r.xMax(), r.y)};
}

std::array<glm::vec2, 4> RectTransform::screenCorners() const {
  auto w = worldCorners();
  // World x and y serve as screen pixels; reordered to start at the top-left, as the quads are
  // drawn.
  return {glm::vec2(w[1]), glm::vec2(w[2]), glm::vec2(w[3]), glm::vec2(w[0])};
}

Rect RectTransform::screenBounds() const {
  auto c = screenCorners();
  float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
  for (const auto& p : c) {
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

bool RectTransform::ScreenPointToLocal(glm::vec2 screen, glm::vec2& local) const {
  // UI lies in the plane of its object; only the 2D part of the matrix counts.
  const glm::mat4& m = localToWorld();
  float a = m[0][0], b = m[1][0], c = m[0][1], d = m[1][1];
  float det = a * d - b * c;
  // No usable inverse exists, as with a scale of zero; local is left untouched.
  if (std::abs(det) < 1e-12f) return false;
  float dx = screen.x - m[3][0], dy = screen.y - m[3][1];
  local = {(d * dx - b * dy) / det, (a * dy - c * dx) / det};
  return true;
}

bool RectTransform::ContainsScreenPoint(glm::vec2 screen) const {
  glm::vec2 p;
  if (!ScreenPointToLocal(screen, p)) return false;
  Rect r = rect();
  // A negative size puts xMax left of x; sorting the edges keeps the test working.
  float x0 = std::min(r.x, r.xMax()), x1 = std::max(r.x, r.xMax());
  float y0 = std::min(r.y, r.yMax()), y1 = std::max(r.y, r.yMax());
  return p.x >= x0 && p.x <= x1 && p.y >= y0 && p.y <= y1;
}

}  // namespace mamori

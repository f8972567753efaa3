/*
 * Moves a content rectangle inside a view by drag, wheel, glide and spring. UpdateBounds measures
 * both boxes in the view's local units, CalculateOffset tells how a move must be corrected to
 * leave no gap at an end, and SetContentPosition applies a position and measures again. The offset
 * rests on the latest measurement, so UpdateBounds has to come first. Drag events place the
 * content directly, while LateUpdate learns the speed during a drag, spends it afterwards and
 * reports changes to listeners.
 */
#include "platform/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/glm.hpp>

#include "platform/core/Maths.h"
#include "platform/core/Time.h"

namespace mamori {
namespace {

// How far content dragged `over` past an end is shown: less and less as it
// goes, never more than the view's size.
float RubberDelta(float over, float viewSize) {
  if (viewSize <= 0) return 0;
  // With a view of 200, a pull of 100 shows as about 43: 100 * 0.55 / 200 + 1 is 1.275, and (1 - 1
  // / 1.275) * 200 is 43.1.
  float pulled = (1 - 1 / (std::abs(over) * 0.55f / viewSize + 1)) * viewSize;
  return over < 0 ? -pulled : pulled;
}

// A critically damped spring towards `target` that settles in about
// `smoothTime` seconds; `speed` carries over between frames.
float SmoothDamp(float current, float target, float& speed, float smoothTime, float dt) {
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2 / smoothTime;
  float x = omega * dt;
  // Approximates exp(-x): a smoothTime of 0.1 and a dt of 0.02 give x = 0.4 and a decay of about
  // 0.670.
  float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float temp = (speed + omega * change) * dt;
  speed = (speed - omega * temp) * decay;
  float out = target + (change + temp) * decay;
  // Never overshoot the target.
  if ((target - current > 0) == (out > target)) {
    out = target;
    speed = 0;
  }
  return out;
}

}  // namespace

RectTransform* ScrollRect::view() {
  if (RectTransform* v = viewport.Get()) return v;
  return dynamic_cast<RectTransform*>(&transform());
}

void ScrollRect::UpdateBounds() {
  RectTransform* v = view();
  RectTransform* c = content.Get();
  if (!v) return;
  Rect vr = v->rect();
  viewBounds_ = {{vr.x, vr.y}, {vr.xMax(), vr.yMax()}};
  if (!c) {
    contentBounds_ = viewBounds_;
    return;
  }
  constexpr float kInf = std::numeric_limits<float>::infinity();
  glm::vec2 lo(kInf), hi(-kInf);
  for (const glm::vec3& corner : c->worldCorners()) {
    glm::vec2 local;
    if (!v->ScreenPointToLocal(glm::vec2(corner), local)) return;
    lo = glm::min(lo, local);
    hi = glm::max(hi, local);
  }
  // Content smaller than the view counts as view-sized, grown away from its
  // pivot, so that it rests where its pivot says (a top-pivoted list at the top).
  glm::vec2 size = hi - lo, center = (lo + hi) * 0.5f;
  glm::vec2 excess = viewBounds_.size() - size;
  for (int a = 0; a < 2; ++a)
    if (excess[a] > 0) {
      // Content 100 high with pivot y 1, lying at 200..300 in a view of 0..300, has an excess of
      // 200: its centre goes from 250 to 150 and its box becomes 0..300.
      center[a] -= excess[a] * (c->pivot()[a] - 0.5f);
      size[a] = viewBounds_.size()[a];
    }
  contentBounds_ = {center - size * 0.5f, center + size * 0.5f};
}

// Returns what must be added to `delta` so that the content still covers the view. With a view of
// 0..300 and content at -500..300, a delta of -50 leaves the top at 250 and gives 50. One end per
// axis is enough, as UpdateBounds makes the content at least view-sized.
glm::vec2 ScrollRect::CalculateOffset(glm::vec2 delta) const {
  glm::vec2 offset(0);
  if (movementType == MovementType::Unrestricted) return offset;
  const bool axes[2] = {horizontal, vertical};
  for (int a = 0; a < 2; ++a) {
    if (!axes[a]) continue;
    float lowGap = viewBounds_.min[a] - (contentBounds_.min[a] + delta[a]);
    float highGap = viewBounds_.max[a] - (contentBounds_.max[a] + delta[a]);
    if (lowGap < -0.001f) offset[a] = lowGap;
    else if (highGap > 0.001f) offset[a] = highGap;
  }
  return offset;
}

void ScrollRect::SetContentPosition(glm::vec2 position) {
  RectTransform* c = content.Get();
  if (!c) return;
  glm::vec2 now = c->anchoredPosition();
  if (!horizontal) position.x = now.x;
  if (!vertical) position.y = now.y;
  if (position == now) return;
  c->SetAnchoredPosition(position);
  UpdateBounds();
}

// A touch stops gliding content at once, before it is known whether a drag follows.
void ScrollRect::OnInitializePotentialDrag(const PointerEvent&) { velocity_ = {0, 0}; }

void ScrollRect::OnBeginDrag(const PointerEvent& e) {
  RectTransform* v = view();
  RectTransform* c = content.Get();
  if (!v || !c || !isActiveAndEnabled()) return;
  UpdateBounds();
  // From where the finger went down, so the content keeps under it once the
  // drag threshold is passed.
  if (!v->ScreenPointToLocal(e.pressPosition, pointerStart_)) return;
  contentStart_ = c->anchoredPosition();
  dragging_ = true;
}

void ScrollRect::OnDrag(const PointerEvent& e) {
  RectTransform* v = view();
  RectTransform* c = content.Get();
  if (!dragging_ || !v || !c) return;
  glm::vec2 local;
  if (!v->ScreenPointToLocal(e.position, local)) return;
  UpdateBounds();
  // Worked out from the drag's start rather than from the last event, so that resistance at an end
  // does not build up and the content is back under the finger on the way back.
  glm::vec2 position = contentStart_ + (local - pointerStart_);
  glm::vec2 offset = CalculateOffset(position - c->anchoredPosition());
  position += offset;
  if (movementType == MovementType::Elastic)
    for (int a = 0; a < 2; ++a)
      if (offset[a] != 0) position[a] -= RubberDelta(offset[a], viewBounds_.size()[a]);
  SetContentPosition(position);
}

void ScrollRect::OnEndDrag(const PointerEvent&) { dragging_ = false; }

void ScrollRect::OnScroll(const PointerEvent& e) {
  RectTransform* c = content.Get();
  if (!c || !view() || !isActiveAndEnabled() || dragging_) return;
  UpdateBounds();
  glm::vec2 notches = e.scrollDelta;
  // A plain wheel turns the only axis there is.
  if (!vertical && notches.x == 0) notches.x = -notches.y;
  // Wheel up shows what lies above: the content moves down (and left for right).
  glm::vec2 delta{-notches.x * scrollSensitivity, -notches.y * scrollSensitivity};
  if (!horizontal) delta.x = 0;
  if (!vertical) delta.y = 0;
  // The wheel stops at an end even when Elastic, instead of stretching past it.
  if (movementType != MovementType::Unrestricted) delta += CalculateOffset(delta);
  velocity_ = {0, 0};
  SetContentPosition(c->anchoredPosition() + delta);
}

void ScrollRect::OnDisable() {
  dragging_ = false;
  velocity_ = {0, 0};
}

void ScrollRect::LateUpdate() {
  RectTransform* c = content.Get();
  if (!c || !view()) return;
  UpdateBounds();
  // Unscaled, so that scrolling goes on while game time is slowed or stopped.
  float dt = time().unscaledDeltaTime();
  glm::vec2 offset = CalculateOffset({0, 0});
  if (dt > 0) {
    if (!dragging_ && (offset != glm::vec2(0) || velocity_ != glm::vec2(0))) {
      glm::vec2 position = c->anchoredPosition();
      for (int a = 0; a < 2; ++a) {
        if (movementType == MovementType::Elastic && offset[a] != 0) {
          float speed = velocity_[a];
          position[a] = SmoothDamp(position[a], position[a] + offset[a], speed, elasticity, dt);
          if (std::abs(speed) < 1) speed = 0;
          velocity_[a] = speed;
        } else if (inertia) {
          // The rate is the share of speed left after one second: 0.25 leaves half after half a
          // second, whatever the frame rate.
          velocity_[a] *= maths::Pow(decelerationRate, dt);
          if (std::abs(velocity_[a]) < 1) velocity_[a] = 0;
          position[a] += velocity_[a] * dt;
        } else {
          velocity_[a] = 0;
        }
      }
      if (movementType == MovementType::Clamped) position += CalculateOffset(position - c->anchoredPosition());
      SetContentPosition(position);
    }
    if (dragging_ && inertia) {
      glm::vec2 measured = (c->anchoredPosition() - prevPosition_) / dt;
      // A running average: a dt of 0.02 takes in a fifth of the difference to the new measurement.
      // A finger held still measures zero, so the stored speed dies away before release.
      velocity_ += (measured - velocity_) * std::min(1.0f, dt * 10);
    }
  }
  if (!havePrev_ || viewBounds_ != prevViewBounds_ || contentBounds_ != prevContentBounds_ ||
      c->anchoredPosition() != prevPosition_) {
    bool first = !havePrev_;
    havePrev_ = true;
    prevViewBounds_ = viewBounds_;
    prevContentBounds_ = contentBounds_;
    prevPosition_ = c->anchoredPosition();
    // The first pass only records. The values are stored before listeners run, so content moved by
    // a listener is noticed next frame.
    if (!first) onValueChanged.Invoke(normalizedPosition());
  }
}

float ScrollRect::NormalizedAxis(int a) const {
  float hidden = contentBounds_.size()[a] - viewBounds_.size()[a];
  if (hidden <= 0.001f) return viewBounds_.min[a] > contentBounds_.min[a] + 0.001f ? 1.0f : 0.0f;
  // 0 is the left or bottom end, 1 the right or top: a view of 0..300 with content at -500..300
  // hides 500 and gives 1.
  return (viewBounds_.min[a] - contentBounds_.min[a]) / hidden;
}

glm::vec2 ScrollRect::normalizedPosition() {
  UpdateBounds();
  return {NormalizedAxis(0), NormalizedAxis(1)};
}

void ScrollRect::SetNormalizedAxis(int a, float value) {
  RectTransform* c = content.Get();
  if (!c || !view()) return;
  UpdateBounds();
  float hidden = contentBounds_.size()[a] - viewBounds_.size()[a];
  float delta = viewBounds_.min[a] - value * hidden - contentBounds_.min[a];
  if (std::abs(delta) > 0.01f) {
    glm::vec2 p = c->anchoredPosition();
    p[a] += delta;
    // Set directly, not through SetContentPosition, so code can also move an axis that is closed
    // to dragging.
    c->SetAnchoredPosition(p);
    UpdateBounds();
  }
  velocity_[a] = 0;
}

void ScrollRect::SetNormalizedPosition(glm::vec2 position) {
  SetNormalizedAxis(0, position.x);
  SetNormalizedAxis(1, position.y);
}

}  // namespace mamori

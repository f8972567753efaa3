#include "content/StayOnScreen.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace mamori {
namespace {

// How far to move a span [lo, hi] to lie inside [min, max]; 0 when it does.
float Push(float lo, float hi, float min, float max) {
  if (lo < min) return min - lo;
  if (hi > max) return std::max(max - hi, min - lo);
  return 0;
}

}  // namespace

void StayOnScreen::Start() {
  if (auto* rect = dynamic_cast<RectTransform*>(&transform())) authored_ = rect->anchoredPosition();
}

void StayOnScreen::LateUpdate() {
  auto* rect = dynamic_cast<RectTransform*>(&transform());
  Transform* anchor = rect ? rect->parent() : nullptr;
  const Canvas* canvas = gameObject().GetComponentInParent<Canvas>();
  if (!anchor || !canvas || canvas->scaleFactor() <= 0) return;
  // Worked out at scale 1, so that a punch on the parent wobbles around a steady place.
  const float k = canvas->scaleFactor();
  const Rect screen = canvas->pixelRect();
  const glm::vec3 at = anchor->position();
  const glm::vec2 half = rect->size() * k * 0.5f;
  glm::vec2 offset = authored_;
  auto centerY = [&](float oy) { return at.y - oy * k; };
  const float top = screen.y + margin, bottom = screen.yMax() - margin;
  if (centerY(offset.y) - half.y < top && centerY(-offset.y) + half.y <= bottom) offset.y = -offset.y;
  const float cx = at.x + offset.x * k, cy = centerY(offset.y);
  const float dx = Push(cx - half.x, cx + half.x, screen.x + margin, screen.xMax() - margin);
  const float dy = Push(cy - half.y, cy + half.y, top, bottom);
  rect->SetAnchoredPosition(offset + glm::vec2(dx / k, -dy / k));
}

}  // namespace mamori

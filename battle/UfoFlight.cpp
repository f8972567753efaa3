/*
 * Works out the band a UFO may fly in and moves a box into such an area. UfoFlightArea's result is
 * meant as the area for KeepBoxInside, which treats each axis by itself.
 */
#include "battle/UfoFlight.h"

#include <algorithm>

namespace mamori {

namespace {

float KeepInside(float at, float lo, float hi, float min, float max) {
  if (hi - lo > max - min) return (min + max) / 2 - (lo + hi) / 2;
  // With lo -2, hi 4 and an area from 0 to 10, the point stays within 2 to 6.
  return std::clamp(at, min - lo, max - hi);
}

}  // namespace

Rect UfoFlightArea(const Rect& view, std::span<const Rect> panels, float margin) {
  float top = view.y + margin, bottom = view.yMax() - margin;
  const float middle = view.y + view.h / 2;
  for (const Rect& p : panels) {
    const Rect in = p.Intersect(view);
    if (in.w <= 0 || in.h <= 0) continue;
    if (in.y + in.h / 2 < middle)
      top = std::max(top, in.yMax() + margin);
    else
      bottom = std::min(bottom, in.y - margin);
  }
  // Panels that leave no room give a band of height 0, never a negative one.
  if (bottom < top) bottom = top;
  const float left = view.x + margin, right = std::max(left, view.xMax() - margin);
  return {left, top, right - left, bottom - top};
}

glm::vec2 KeepBoxInside(glm::vec2 at, glm::vec2 lo, glm::vec2 hi, const Rect& area) {
  return {KeepInside(at.x, lo.x, hi.x, area.x, area.xMax()), KeepInside(at.y, lo.y, hi.y, area.y, area.yMax())};
}

}  // namespace mamori

#pragma once
// An axis-aligned rectangle: the top-left corner in screen pixels (y grows
// downwards), width and height. Used for viewports, clip rectangles and UI.
#include <algorithm>

namespace mamori {

struct Rect {
  float x = 0, y = 0, w = 0, h = 0;

  constexpr float xMax() const { return x + w; }
  constexpr float yMax() const { return y + h; }
  constexpr bool Contains(float px, float py) const { return px >= x && px < x + w && py >= y && py < y + h; }
  constexpr Rect Intersect(const Rect& o) const {
    float nx = std::max(x, o.x), ny = std::max(y, o.y);
    float nx2 = std::min(xMax(), o.xMax()), ny2 = std::min(yMax(), o.yMax());
    return {nx, ny, std::max(0.0f, nx2 - nx), std::max(0.0f, ny2 - ny)};
  }
  constexpr bool operator==(const Rect&) const = default;
};

}  // namespace mamori

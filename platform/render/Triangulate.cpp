/*
 * Cuts a polygon into triangles by removing one ear at a time from a ring of corner indices. The
 * ring is first put in counter-clockwise order, and the loop ends at three corners or when a full
 * round finds no ear.
 */
#include "platform/render/Triangulate.h"

namespace mamori {
namespace {

// Twice the signed area of o, a, b, positive for a left turn: (0,0), (1,0), (0,1) gives 1.
float Cross(glm::vec2 o, glm::vec2 a, glm::vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// Expects a counter-clockwise triangle. Points on an edge count as inside, so a corner touching an
// ear blocks it.
bool InTriangle(glm::vec2 p, glm::vec2 a, glm::vec2 b, glm::vec2 c) {
  return Cross(a, b, p) >= 0 && Cross(b, c, p) >= 0 && Cross(c, a, p) >= 0;
}

}  // namespace

std::vector<std::array<uint32_t, 3>> Triangulate(const std::vector<glm::vec2>& polygon) {
  std::vector<std::array<uint32_t, 3>> out;
  size_t n = polygon.size();
  if (n < 3) return out;
  float area2 = 0;
  for (size_t i = 0; i < n; ++i) {
    const glm::vec2& a = polygon[i];
    const glm::vec2& b = polygon[(i + 1) % n];
    area2 += a.x * b.y - b.x * a.y;
  }
  // Walk the corners counter-clockwise so that an ear is a left turn.
  std::vector<uint32_t> ring(n);
  for (size_t i = 0; i < n; ++i) ring[i] = static_cast<uint32_t>(area2 >= 0 ? i : n - 1 - i);

  // Corners refused in a row; each removal resets it, since a smaller ring may have new ears.
  size_t guard = 0;
  size_t i = 0;
  while (ring.size() > 3 && guard < ring.size()) {
    size_t m = ring.size();
    uint32_t ia = ring[(i + m - 1) % m], ib = ring[i % m], ic = ring[(i + 1) % m];
    glm::vec2 a = polygon[ia], b = polygon[ib], c = polygon[ic];
    float turn = Cross(a, b, c);
    if (turn == 0) {  // a corner on a straight edge adds no area: drop it
      ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(i % m));
      guard = 0;
      if (i >= ring.size()) i = 0;
      continue;
    }
    bool ear = turn > 0;
    for (size_t k = 0; ear && k < m; ++k) {
      uint32_t v = ring[k];
      if (v == ia || v == ib || v == ic) continue;
      if (InTriangle(polygon[v], a, b, c)) ear = false;
    }
    if (ear) {
      out.push_back({ia, ib, ic});
      ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(i % m));
      guard = 0;
      if (i >= ring.size()) i = 0;
    } else {
      ++guard;
      i = (i + 1) % m;
    }
  }
  // Flat leftovers are dropped, and a ring that ran out of ears adds nothing here.
  if (ring.size() == 3 && Cross(polygon[ring[0]], polygon[ring[1]], polygon[ring[2]]) > 0)
    out.push_back({ring[0], ring[1], ring[2]});
  return out;
}

}  // namespace mamori

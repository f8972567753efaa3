#pragma once
// The ray casts' broad phase: the ground plane (x-z) cut into cells, each
// listing the collider outlines over it, so a ray visits only the colliders
// near its path, nearest cells first. Rebuilt by Physics when anything moved.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include <glm/glm.hpp>

#include "platform/physics/Bounds.h"

namespace mamori {

class ColliderGrid {
 public:
  // `use[i]` false leaves box i out.
  void Build(const std::vector<Bounds>& boxes, const std::vector<uint8_t>& use);

  // Calls visit(i) for every box near the ray's path within [0, far], each
  // once; visit returns the distance that still matters (a nearer hit ends
  // the walk early).
  template <class Visit>
  void Walk(const glm::vec3& origin, const glm::vec3& dir, float far, Visit&& visit);

 private:
  bool Seen(uint32_t i) {
    if (stamp_[i] == query_) return true;
    stamp_[i] = query_;
    return false;
  }

  glm::vec2 min_{0.0f};  // x, z of the first cell's corner
  float cell_ = 1;
  int nx_ = 0;
  int nz_ = 0;
  std::vector<uint32_t> cellStart_;  // nx * nz + 1 offsets into items_
  std::vector<uint32_t> items_;
  std::vector<uint32_t> big_;  // outlines over too many cells: visited by every ray
  std::vector<uint32_t> stamp_;
  uint32_t query_ = 0;
};

template <class Visit>
void ColliderGrid::Walk(const glm::vec3& origin, const glm::vec3& dir, float far, Visit&& visit) {
  if (++query_ == 0) {  // the stamps wrapped: start them again
    std::fill(stamp_.begin(), stamp_.end(), 0);
    query_ = 1;
  }
  for (uint32_t i : big_) far = visit(i);
  if (nx_ == 0) return;

  // Clip the ray to the grid's rectangle.
  const float inf = std::numeric_limits<float>::infinity();
  const float o[2] = {origin.x, origin.z};
  const float d[2] = {dir.x, dir.z};
  const float lo[2] = {min_.x, min_.y};
  const float hi[2] = {min_.x + cell_ * nx_, min_.y + cell_ * nz_};
  float t0 = 0, t1 = far;
  for (int a = 0; a < 2; ++a) {
    if (d[a] == 0) {
      if (o[a] < lo[a] || o[a] > hi[a]) return;
      continue;
    }
    float ta = (lo[a] - o[a]) / d[a], tb = (hi[a] - o[a]) / d[a];
    if (ta > tb) std::swap(ta, tb);
    t0 = std::max(t0, ta);
    t1 = std::min(t1, tb);
    if (t0 > t1) return;
  }

  const int n[2] = {nx_, nz_};
  int cell[2], step[2];
  float next[2], delta[2];
  for (int a = 0; a < 2; ++a) {
    float p = (o[a] + d[a] * t0 - lo[a]) / cell_;
    cell[a] = static_cast<int>(std::clamp(std::floor(p), 0.0f, static_cast<float>(n[a] - 1)));
    if (d[a] > 0) {
      step[a] = 1;
      delta[a] = cell_ / d[a];
      next[a] = (lo[a] + (cell[a] + 1) * cell_ - o[a]) / d[a];
    } else if (d[a] < 0) {
      step[a] = -1;
      delta[a] = -cell_ / d[a];
      next[a] = (lo[a] + cell[a] * cell_ - o[a]) / d[a];
    } else {
      step[a] = 0;
      delta[a] = inf;
      next[a] = inf;
    }
  }
  while (true) {
    uint32_t c = static_cast<uint32_t>(cell[1] * nx_ + cell[0]);
    for (uint32_t k = cellStart_[c]; k < cellStart_[c + 1]; ++k)
      if (!Seen(items_[k])) far = visit(items_[k]);
    int a = next[0] < next[1] ? 0 : 1;
    if (!(next[a] <= std::min(far, t1)) || std::isinf(next[a])) return;
    cell[a] += step[a];
    if (cell[a] < 0 || cell[a] >= n[a]) return;
    next[a] += delta[a];
  }
}

}  // namespace mamori

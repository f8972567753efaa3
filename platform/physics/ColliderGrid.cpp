/*
 * Sorts box outlines into a flat cell table: the indices for cell c sit in items_ from
 * cellStart_[c] up to cellStart_[c + 1]. Build sizes the cells from the boxes in use, then counts
 * and fills, diverting very wide outlines to big_. Walk reads these arrays and reports indices
 * into the boxes given here, so they hold only until that list changes.
 */
#include "platform/physics/ColliderGrid.h"

#include <algorithm>

namespace mamori {

void ColliderGrid::Build(const std::vector<Bounds>& boxes, const std::vector<uint8_t>& use) {
  // Walk raises query_ before comparing, so zeroed stamps read as not yet visited.
  stamp_.assign(boxes.size(), 0);
  query_ = 0;
  big_.clear();
  items_.clear();
  nx_ = nz_ = 0;

  glm::vec2 lo(std::numeric_limits<float>::infinity()), hi(-std::numeric_limits<float>::infinity());
  float extentSum = 0;
  size_t count = 0;
  for (size_t i = 0; i < boxes.size(); ++i) {
    if (!use[i]) continue;
    const Bounds& b = boxes[i];
    lo = glm::min(lo, glm::vec2(b.min.x, b.min.z));
    hi = glm::max(hi, glm::vec2(b.max.x, b.max.z));
    extentSum += std::max(b.max.x - b.min.x, b.max.z - b.min.z);
    ++count;
  }
  // With nx_ still 0, Walk stops before it touches the cell table.
  if (count == 0) return;

  // Cells about the size of a typical outline, and never more than about
  // four per collider, so building stays cheap next to the casts it saves.
  constexpr int kMaxSide = 128;
  glm::vec2 span = glm::max(hi - lo, glm::vec2(1e-3f));
  // For 100 boxes over 40 by 40 this gives sqrt(16) * 0.5 = 2, so 20 by 20 cells, four per box; a
  // larger mean outline makes them coarser.
  float perCollider = std::sqrt(span.x * span.y / static_cast<float>(count)) * 0.5f;
  cell_ = std::max({extentSum / static_cast<float>(count), perCollider, span.x / kMaxSide, span.y / kMaxSide, 1e-3f});
  nx_ = std::clamp(static_cast<int>(std::ceil(span.x / cell_)), 1, kMaxSide);
  nz_ = std::clamp(static_cast<int>(std::ceil(span.y / cell_)), 1, kMaxSide);
  min_ = lo;

  // Two passes over the cells each box covers: count, then fill.
  struct Span {
    int x0, x1, z0, z1;
  };
  std::vector<Span> spans(boxes.size());
  // An outline ending on a cell border is listed on both sides, so rounding in the walk cannot
  // miss it.
  const float slack = cell_ * 1e-4f;
  auto cellOf = [&](float v, float origin, int n) {
    return static_cast<int>(std::clamp(std::floor((v - origin) / cell_), 0.0f, static_cast<float>(n - 1)));
  };
  cellStart_.assign(static_cast<size_t>(nx_) * nz_ + 1, 0);
  constexpr int kBigCells = 64;
  for (size_t i = 0; i < boxes.size(); ++i) {
    if (!use[i]) continue;
    const Bounds& b = boxes[i];
    Span s{cellOf(b.min.x - slack, min_.x, nx_), cellOf(b.max.x + slack, min_.x, nx_),
           cellOf(b.min.z - slack, min_.y, nz_), cellOf(b.max.z + slack, min_.y, nz_)};
    // An outline over 9 by 8 cells makes 72 entries and goes to big_ instead.
    if ((s.x1 - s.x0 + 1) * (s.z1 - s.z0 + 1) > kBigCells) {
      big_.push_back(static_cast<uint32_t>(i));
      s.x0 = 1, s.x1 = 0;  // covers nothing
    }
    spans[i] = s;
    for (int z = s.z0; z <= s.z1; ++z)
      for (int x = s.x0; x <= s.x1; ++x) ++cellStart_[static_cast<size_t>(z) * nx_ + x + 1];
  }
  // Counts were stored one place up, so the running sum yields starts: counts 2, 0, 3 become 0, 2,
  // 2, 5.
  for (size_t c = 1; c < cellStart_.size(); ++c) cellStart_[c] += cellStart_[c - 1];
  items_.resize(cellStart_.back());
  // The fill advances a copy, as cellStart_ must keep the starts for Walk.
  std::vector<uint32_t> fill(cellStart_.begin(), cellStart_.end() - 1);
  for (size_t i = 0; i < boxes.size(); ++i) {
    if (!use[i]) continue;
    const Span& s = spans[i];
    for (int z = s.z0; z <= s.z1; ++z)
      for (int x = s.x0; x <= s.x1; ++x) items_[fill[static_cast<size_t>(z) * nx_ + x]++] = static_cast<uint32_t>(i);
  }
}

}  // namespace mamori

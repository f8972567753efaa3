/*
 * Lays agents out cell by cell: one pass counts them per cell, a running sum turns the counts into
 * starts, and a last pass copies each agent to its cell's next slot, keeping the given order
 * within a cell.
 */
#include "platform/nav/AgentGrid.h"

#include <algorithm>
#include <cmath>

namespace mamori {

void AgentGrid::Build(const glm::vec2* positions, const glm::vec2* velocities, const float* radii, int count,
                      glm::vec2 origin, glm::vec2 size, float cellSize) {
  origin_ = origin;
  inv_ = 1.0f / cellSize;
  width_ = std::max(1, static_cast<int>(std::ceil(size.x * inv_)));
  height_ = std::max(1, static_cast<int>(std::ceil(size.y * inv_)));
  const int cells = width_ * height_;
  start_.assign(static_cast<size_t>(cells) + 1, 0);
  cellOf_.resize(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    int c = CellZ(positions[i].y) * width_ + CellX(positions[i].x);
    cellOf_[i] = c;
    // Counted one place up, so the running sum leaves each cell's start at its own index: counts
    // 2, 0, 3 become 0, 2, 2, 5.
    ++start_[c + 1];
  }
  for (int c = 0; c < cells; ++c) start_[c + 1] += start_[c];
  cursor_.assign(start_.begin(), start_.end() - 1);
  const size_t n = static_cast<size_t>(count);
  x_.resize(n);
  z_.resize(n);
  radius_.resize(n);
  velocity_.resize(n);
  agent_.resize(n);
  slotOf_.resize(n);
  for (int i = 0; i < count; ++i) {
    const int k = cursor_[cellOf_[i]]++;
    x_[k] = positions[i].x;
    z_[k] = positions[i].y;
    radius_[k] = radii[i];
    velocity_[k] = velocities[i];
    agent_[k] = i;
    slotOf_[i] = k;
  }
}

}  // namespace mamori

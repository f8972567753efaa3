#pragma once
// A uniform grid over agent positions for neighbour searches, rebuilt every
// step by a counting sort, so a search costs the neighbours near it and visits
// them in the same order every run.
// Owned by the Navigation service.
#include <glm/glm.hpp>
#include <vector>

namespace mamori {

class AgentGrid {
 public:
  // What a neighbour search needs of an agent is stored in cell order, one
  // array per field, so the scan over a run reads only what the distance test needs.
  // Positions outside [origin, origin + size] go to the border cells.
  void Build(const glm::vec2* positions, const glm::vec2* velocities, const float* radii, int count,
             glm::vec2 origin, glm::vec2 size, float cellSize);

  // Calls f(begin, end) with runs of slots that
  // together hold every agent in the cells whose Chebyshev distance from p's
  // cell is in (inner, outer]: (-1, 1] is the 3x3 block, (1, 2] the ring of
  // sixteen around it. Once (-1, r] is seen, so is every agent within r cell
  // sizes of p.
  template <class F>
  void ForEachRun(glm::vec2 p, int inner, int outer, F&& f) const {
    const int cx = CellX(p.x), cz = CellZ(p.y);
    for (int dz = -outer; dz <= outer; ++dz) {
      const int z = cz + dz;
      if (z < 0 || z >= height_) continue;
      const int row = z * width_;
      auto run = [&](int x0, int x1) {
        x0 = x0 < 0 ? 0 : x0;
        x1 = x1 >= width_ ? width_ - 1 : x1;
        if (x0 <= x1 && start_[row + x0] < start_[row + x1 + 1]) f(start_[row + x0], start_[row + x1 + 1]);
      };
      if (dz < -inner || dz > inner) {
        run(cx - outer, cx + outer);
      } else {
        run(cx - outer, cx - inner - 1);
        run(cx + inner + 1, cx + outer);
      }
    }
  }
  // Slot k holds agent agents()[k] (an index given to Build); slotOf(i) is the way back.
  const float* xs() const { return x_.data(); }
  const float* zs() const { return z_.data(); }
  const float* radii() const { return radius_.data(); }
  const glm::vec2* velocities() const { return velocity_.data(); }
  const int* agents() const { return agent_.data(); }
  int slotOf(int agent) const { return slotOf_[agent]; }

 private:
  int CellX(float x) const {
    int c = static_cast<int>((x - origin_.x) * inv_);
    return c < 0 ? 0 : (c >= width_ ? width_ - 1 : c);
  }
  int CellZ(float z) const {
    int c = static_cast<int>((z - origin_.y) * inv_);
    return c < 0 ? 0 : (c >= height_ ? height_ - 1 : c);
  }

  glm::vec2 origin_{0};
  float inv_ = 1;
  int width_ = 1, height_ = 1;
  std::vector<int> start_;  // per cell, row-major, plus one: a row's cells are contiguous
  // In cell order, so a search reads memory in a row.
  std::vector<float> x_, z_, radius_;
  std::vector<glm::vec2> velocity_;
  std::vector<int> agent_;
  std::vector<int> slotOf_;
  std::vector<int> cellOf_;
  std::vector<int> cursor_;
};

}  // namespace mamori

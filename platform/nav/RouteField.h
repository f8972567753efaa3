#pragma once
// The way to one destination from anywhere on a mesh: a grid over the mesh
// whose cells hold the next corner of the shortest path from the cell, found
// with Detour the first time an agent stands there. Shared by every agent
// walking to that destination; owned by the Navigation service's route cache.
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "platform/nav/NavMesh.h"

namespace mamori {

class RouteField {
 public:
  // Final: the waypoint is the destination. Partial: the destination cannot be
  // reached from here and the waypoint is the nearest point that can.
  enum class CellState : uint8_t { Unknown, Corner, Final, Partial, NoRoute };
  struct Cell {
    glm::vec2 waypoint{0};  // next corner to walk to, (x, z)
    float rest = 0;         // path length from the waypoint to the destination
    CellState state = CellState::Unknown;
  };

  // `destination` is moved onto the mesh; valid() is false when it cannot be.
  RouteField(const NavMesh& mesh, const glm::vec3& destination, float cellSize);

  bool valid() const { return valid_; }
  // The destination moved onto the mesh.
  const glm::vec3& destination() const { return destination_; }

  const Cell& At(glm::vec2 p) {
    int x, z;
    Cell& c = CellAt(p, x, z);
    if (c.state == CellState::Unknown) Solve(x, z, c);
    return c;
  }
  // Asks for the line of the cell at `p`, for an At a little later: a crowd
  // stands all over the field, and the grid is larger than a core's cache.
  void Prefetch(glm::vec2 p) {
    int x, z;
    __builtin_prefetch(&CellAt(p, x, z));
  }
  // Solves every cell now (at scene load) instead of when first stepped on.
  void SolveAll();
  int solvedCells() const { return solved_; }
  int cellCount() const { return width_ * height_; }

 private:
  Cell& CellAt(glm::vec2 p, int& x, int& z) {
    x = static_cast<int>((p.x - origin_.x) * invCell_);
    z = static_cast<int>((p.y - origin_.y) * invCell_);
    x = x < 0 ? 0 : (x >= width_ ? width_ - 1 : x);
    z = z < 0 ? 0 : (z >= height_ ? height_ - 1 : z);
    return cells_[static_cast<size_t>(z) * width_ + x];
  }
  void Solve(int x, int z, Cell& c);

  const NavMesh& mesh_;
  glm::vec3 destination_{0};
  bool valid_ = false;
  glm::vec2 origin_{0};
  float cellSize_;
  float invCell_;
  int width_ = 1, height_ = 1;
  int solved_ = 0;
  std::vector<Cell> cells_;
};

}  // namespace mamori

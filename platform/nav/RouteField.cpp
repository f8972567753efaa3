/*
 * Lays a grid over the mesh's x-z bounds and stores in a cell one path corner and the length
 * beyond it. Lookup solves a cell on demand and SolveAll solves the rest; both go through Solve,
 * which replaces the Unknown state so no cell is solved twice. The mesh is held by reference and
 * must outlive the field.
 */
#include "platform/nav/RouteField.h"

#include <cmath>

namespace mamori {

RouteField::RouteField(const NavMesh& mesh, const glm::vec3& destination, float cellSize)
    : mesh_(mesh), cellSize_(cellSize), invCell_(1.0f / cellSize) {
  glm::vec3 lo = mesh.boundsMin(), hi = mesh.boundsMax();
  origin_ = glm::vec2(lo.x, lo.z);
  width_ = std::max(1, static_cast<int>(std::ceil((hi.x - lo.x) * invCell_)));
  height_ = std::max(1, static_cast<int>(std::ceil((hi.z - lo.z) * invCell_)));
  cells_.resize(static_cast<size_t>(width_) * height_);
  const float reach = std::max(hi.x - lo.x, hi.z - lo.z);
  valid_ = mesh.NearestPoint(destination, &destination_, reach);
  // Marking the cells keeps At and SolveAll from searching for a path to an unusable destination.
  if (!valid_)
    for (Cell& c : cells_) c.state = CellState::NoRoute;
}

void RouteField::Solve(int x, int z, Cell& c) {
  ++solved_;
  glm::vec2 centre = origin_ + (glm::vec2(x, z) + 0.5f) * cellSize_;
  glm::vec3 from(centre.x, destination_.y, centre.y);
  NavPath path = mesh_.FindPath(from, destination_);
  if (path.status == NavPath::Status::Invalid || path.corners.empty()) {
    c.state = CellState::NoRoute;
    return;
  }
  // Skip corners that lie in the cell itself: an agent standing there would
  // circle a point it cannot leave the cell by.
  const float nearby = cellSize_ * 0.75f;
  size_t k = 1;
  // The last corner is kept however near. With 0.25 cells the limit is 0.1875, just over the 0.177
  // from centre to cell corner, so it spans the whole cell.
  while (k + 1 < path.corners.size() &&
         glm::distance(centre, glm::vec2(path.corners[k].x, path.corners[k].z)) < nearby)
    ++k;
  // A path of one corner leaves k past the end; use that corner.
  if (k >= path.corners.size()) k = path.corners.size() - 1;
  const glm::vec3& w = path.corners[k];
  c.waypoint = glm::vec2(w.x, w.z);
  c.rest = 0;
  for (size_t i = k + 1; i < path.corners.size(); ++i) c.rest += glm::distance(path.corners[i - 1], path.corners[i]);
  bool last = k + 1 == path.corners.size();
  if (!last)
    c.state = CellState::Corner;
  else
    c.state = path.status == NavPath::Status::Partial ? CellState::Partial : CellState::Final;
}

void RouteField::SolveAll() {
  for (int z = 0; z < height_; ++z)
    for (int x = 0; x < width_; ++x) {
      Cell& c = cells_[static_cast<size_t>(z) * width_ + x];
      if (c.state == CellState::Unknown) Solve(x, z, c);
    }
}

}  // namespace mamori

#pragma once
// A navigation mesh built with Recast from a NavMeshDef (one tile, 32-bit poly
// refs) and the Detour queries on it. Owned by the scene's NavMeshSurface;
// agents reach it through the Navigation service.
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Result.h"
#include "platform/nav/NavMeshDef.h"
#include "platform/nav/NavPath.h"

class dtNavMesh;
class dtNavMeshQuery;
class dtQueryFilter;

namespace mamori {

using NavPolyRef = uint32_t;  // Detour's dtPolyRef without DT_POLYREF64

class NavMesh {
 public:
  // The mesh, or an error naming the def's source and what is wrong. Refuses,
  // before allocating anything, a def whose sizes would overflow Recast's grid
  // or ask for absurd memory.
  static Result<std::unique_ptr<NavMesh>> Build(const NavMeshDef& def);
  // Limits of what Build accepts.
  static constexpr double kMaxCoordinate = 1e6;  // |x|, |z| and |groundY|
  static constexpr int64_t kMaxCells = 16'000'000;  // heightfield cells

  ~NavMesh();
  NavMesh(const NavMesh&) = delete;
  NavMesh& operator=(const NavMesh&) = delete;

  // The mesh point nearest to `p` within `searchRadius` on the ground; false if there is none.
  bool NearestPoint(const glm::vec3& p, glm::vec3* out, float searchRadius = 2.0f) const;
  // Corners from `from` to `to`, both first moved onto the mesh.
  NavPath FindPath(const glm::vec3& from, const glm::vec3& to) const;
  // True when the straight walk from `from` to `to` stays on the mesh; else
  // `hit` (if given) is where it would leave.
  bool Raycast(const glm::vec3& from, const glm::vec3& to, glm::vec3* hit = nullptr) const;

  int polygonCount() const { return static_cast<int>(polyStart_.size()) - 1; }
  glm::vec3 boundsMin() const { return boundsMin_; }
  glm::vec3 boundsMax() const { return boundsMax_; }
  float agentRadius() const { return agentRadius_; }
  const std::string& source() const { return source_; }

  // For the agents' step, which works on polygons directly.
  // The polygon under `p` (or nearest within `searchRadius`), 0 if none; `onMesh` gets the point on it.
  NavPolyRef Locate(const glm::vec3& p, float searchRadius, glm::vec3* onMesh) const;
  // Whether (x, z) lies in the polygon: the cheap test that spares most moves a Detour call.
  bool PolygonContains(NavPolyRef ref, glm::vec2 p) const;
  // How far (x, z) is from the outline of the polygon it lies in, a little
  // less to be safe (0 when that close); negative when it lies outside.
  // Every point nearer to p than that is in the polygon too, so a mover can
  // skip the containment test while it stays that near.
  float InsideClearance(NavPolyRef ref, glm::vec2 p) const;
  // Moves from `from` (on polygon `ref`) towards `to`, sliding along edges; returns the polygon at `out`.
  // A short move into a neighbouring polygon is found without Detour.
  NavPolyRef MoveAlong(NavPolyRef ref, const glm::vec3& from, const glm::vec3& to, glm::vec3* out) const;
  float HeightAt(NavPolyRef ref, const glm::vec3& p) const;
  // Distance from `p` (on polygon `ref`) to the nearest wall within
  // `maxRadius`, or `maxRadius` when none is that near; `away` gets the unit
  // direction from the wall to `p` (zero when there is none).
  float DistanceToWall(NavPolyRef ref, const glm::vec3& p, float maxRadius, glm::vec2* away) const;

  dtNavMesh* detourMesh() const { return nav_; }
  dtNavMeshQuery* query() const { return query_; }
  const dtQueryFilter& filter() const { return *filter_; }

 private:
  NavMesh() = default;

  dtNavMesh* nav_ = nullptr;
  dtNavMeshQuery* query_ = nullptr;
  std::unique_ptr<dtQueryFilter> filter_;
  // Each polygon's outline on the ground: points [polyStart_[i], polyStart_[i+1]).
  std::vector<glm::vec2> polyPoints_;
  std::vector<uint32_t> polyStart_;
  // Per point: whether the edge from it to the next point is a wall (no polygon beyond).
  std::vector<uint8_t> wallEdge_;
  std::vector<float> edgeInvLength_;  // per outline point: 1 / the length of the edge it starts
  // Per polygon: +1 if its points wind counter-clockwise in (x, z), else -1.
  std::vector<float> winding_;
  // Each polygon's neighbours across its edges: [neighbourStart_[i], neighbourStart_[i+1]).
  std::vector<NavPolyRef> neighbours_;
  std::vector<uint32_t> neighbourStart_;
  glm::vec3 boundsMin_{0}, boundsMax_{0};
  float agentRadius_ = 0;
  std::string source_;
};

}  // namespace mamori

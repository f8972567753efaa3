#pragma once
// What a navigation mesh is built from: the walkable ground as polygons on the
// x–z plane (y up), the obstacles cut out of it, and the build settings.
// Plain values, made by the battle builder from a stage's field data.
#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace mamori {

// A simple polygon on the ground, points as (x, z), either winding.
struct NavPolygon {
  std::vector<glm::vec2> points;

  static NavPolygon Rect(glm::vec2 min, glm::vec2 max);
  // A box of `size` centred at `center`, turned by `yawDegrees` about +y the
  // way Transform's euler y turns an object.
  static NavPolygon Box(glm::vec2 center, glm::vec2 size, float yawDegrees = 0);

  bool Contains(glm::vec2 p) const;
};

struct NavMeshDef {
  // Names the data in error messages ("Stage_07 field").
  std::string source = "navmesh";
  // Their union is walkable ...
  std::vector<NavPolygon> walkable;
  // ... less these.
  std::vector<NavPolygon> obstacles;
  float groundY = 0;
  // Agents keep this far from every edge: the walkable area is eroded by it.
  float agentRadius = 0.5f;
  // Recast's voxel size on the ground; smaller follows the shapes closer and builds slower.
  float cellSize = 0.1f;
};

}  // namespace mamori

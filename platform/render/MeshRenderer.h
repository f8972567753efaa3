#pragma once
// A flat-coloured shape in the world: a box or a polygon lying on the ground,
// in its object's local axes. Used for the ground, obstacles and walkable
// areas. A component.
#include <array>
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/Color.h"
#include "platform/render/Renderer.h"

namespace mamori {

enum class MeshShape : uint8_t { Box, Polygon };

class MeshRenderer : public Renderer {
 public:
  MeshShape shape = MeshShape::Box;
  Color color = Color::White();
  // Box: edge lengths and centre in local units. The faces turned towards the
  // camera are drawn; faces that do not point up are shaded darker.
  glm::vec3 size{1.0f};
  glm::vec3 center{0.0f};

  // Polygon: corners on the local x-z plane (x, z), either winding, convex or
  // not; triangulated here once. Each triangle goes out as a quad whose last
  // two corners coincide.
  void SetPolygon(std::vector<glm::vec2> corners);
  const std::vector<glm::vec2>& polygon() const { return polygon_; }

  // Meshes lie under everything else of their sortingOrder: they sort as the
  // farthest thing on screen, however far down their centre is.
  static constexpr float kSortDepth = -3.0e38f;

 protected:
  bool Prepare(const RenderView& view, float& sortDepth) override;
  void Draw(DrawList& list, const RenderView& view) override;

 private:
  std::vector<glm::vec2> polygon_;
  std::vector<std::array<uint32_t, 3>> triangles_;
  // This frame's projected points and faces, kept to reuse their storage.
  std::vector<glm::vec2> screen_;
  struct Face {
    std::array<uint8_t, 4> corners;
    Color color;
  };
  std::vector<Face> faces_;
};

}  // namespace mamori

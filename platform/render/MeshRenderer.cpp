/*
 * Projects a box or a ground polygon through its object's transform and emits flat-coloured quads.
 * Prepare rebuilds the screen points and, for a box, the list of visible faces; Draw then looks
 * both up by index, so it needs the Prepare of the same view just before it.
 */
#include "platform/render/MeshRenderer.h"

#include <algorithm>

#include "platform/core/Transform.h"
#include "platform/render/Triangulate.h"

namespace mamori {
namespace {

// Box corners by bits: x from bit 0, y from bit 1, z from bit 2.
struct BoxFace {
  std::array<uint8_t, 4> corners;  // around the face
  glm::vec3 normal;
};
constexpr BoxFace kFaces[6] = {
    {{2, 3, 7, 6}, {0, 1, 0}},  {{0, 4, 5, 1}, {0, -1, 0}}, {{1, 5, 7, 3}, {1, 0, 0}},
    {{0, 2, 6, 4}, {-1, 0, 0}}, {{4, 6, 7, 5}, {0, 0, 1}},  {{0, 1, 3, 2}, {0, 0, -1}},
};
constexpr float kSideShade = 0.75f;

}  // namespace

void MeshRenderer::SetPolygon(std::vector<glm::vec2> corners) {
  polygon_ = std::move(corners);
  // The triangles hold indices into polygon_, so both are replaced together.
  triangles_ = Triangulate(polygon_);
}

bool MeshRenderer::Prepare(const RenderView& view, float& sortDepth) {
  sortDepth = kSortDepth;
  const glm::mat4& m = transform().localToWorld();
  const OrthoProjection& proj = view.projection;
  screen_.clear();
  faces_.clear();
  if (shape == MeshShape::Box) {
    for (int i = 0; i < 8; ++i) {
      // Corner 5 (bits 101) becomes (0.5, -0.5, 0.5) times size, from the centre.
      glm::vec3 local = center + size * (glm::vec3(i & 1, (i >> 1) & 1, (i >> 2) & 1) - 0.5f);
      screen_.push_back(glm::vec2(proj.WorldToScreen(glm::vec3(m * glm::vec4(local, 1)))));
    }
    // Under uneven scale the plain matrix would tilt normals off their faces; the inverse
    // transpose keeps them perpendicular.
    glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(m)));
    for (const BoxFace& f : kFaces) {
      glm::vec3 n = normalMatrix * f.normal;
      float len = glm::length(n);
      if (len == 0) continue;
      n /= len;
      if (glm::dot(n, proj.forward) >= -1e-4f) continue;  // edge-on or turned away
      Color c = color;
      // Below 0.5 the normal leans more than 60 degrees from world up. Alpha is left alone.
      if (n.y < 0.5f) c = {c.r * kSideShade, c.g * kSideShade, c.b * kSideShade, c.a};
      faces_.push_back({f.corners, c});
    }
  } else {
    for (const glm::vec2& p : polygon_)
      screen_.push_back(glm::vec2(proj.WorldToScreen(glm::vec3(m * glm::vec4(p.x, 0, p.y, 1)))));
    if (triangles_.empty()) return false;
  }
  if (screen_.empty() || (shape == MeshShape::Box && faces_.empty())) return false;
  glm::vec2 lo = screen_[0], hi = screen_[0];
  for (const glm::vec2& p : screen_) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  return view.Overlaps(lo.x, lo.y, hi.x, hi.y);
}

void MeshRenderer::Draw(DrawList& list, const RenderView&) {
  if (shape == MeshShape::Box) {
    // No depth order is needed: the visible faces of a box never cover one another.
    for (const Face& f : faces_) {
      DrawCommand& c = list.Add(DrawKind::Quad);
      c.color = f.color;
      for (int k = 0; k < 4; ++k) c.corners[k] = screen_[f.corners[k]];
    }
    return;
  }
  for (const auto& t : triangles_) {
    DrawCommand& c = list.Add(DrawKind::Quad);
    c.color = color;
    c.corners = {screen_[t[0]], screen_[t[1]], screen_[t[2]], screen_[t[2]]};
  }
}

}  // namespace mamori

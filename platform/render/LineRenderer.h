#pragma once
// A coloured line strip through points given in world space (usually two: an
// HP gauge, a laser). Sorts where its object stands, like every renderer, so a
// gauge on a child of its enemy draws just after the enemy. A component.
#include <array>

#include <glm/glm.hpp>

#include "platform/core/LayoutCheck.h"
#include "platform/render/Color.h"
#include "platform/render/LinePoints.h"
#include "platform/render/Renderer.h"

namespace mamori {

// Aligned to cache lines, which it fills four of: the projected points come
// right after the render system's fields, then the settings, the points and
// the track, all that a gauge's frame writes.
class alignas(64) LineRenderer : public Renderer {
 private:
  // The projected points of a strip of two, from Prepare for Draw; longer ones are projected again.
  std::array<glm::vec2, LinePoints::kInline> screen_{};

 public:
  Color color = Color::White();
  // World units, scaled by the camera's pixels per unit; pixels when widthInPixels.
  float width = 0.1f;
  bool widthInPixels = false;
  LinePoints points;  // world space; the object's transform is not applied

  // A second strip of two drawn just under this one, in its own colour and
  // width (same units): a gauge's track, which shows what the gauge has lost.
  // None while its colour is transparent.
  Color trackColor{0, 0, 0, 0};
  float trackWidth = 0;
  std::array<glm::vec3, 2> track{};

 private:
  std::array<glm::vec2, 2> trackScreen_{};

 public:

  size_t positionCount() const { return points.size(); }
  // Grows the strip when `index` is past its end.
  void SetPosition(size_t index, const glm::vec3& point) {
    if (index < points.size()) points[index] = point;
    else Grow(index, point);
  }

 protected:
  bool Prepare(const RenderView& view, float& sortDepth) override;
  void Draw(DrawList& list, const RenderView& view) override;

 private:
  void Grow(size_t index, const glm::vec3& point);
};

MAMORI_LAYOUT_ASSERT(sizeof(LineRenderer) == 4 * 64, "a line renderer fills four cache lines");

}  // namespace mamori

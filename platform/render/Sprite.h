#pragma once
// A picture to draw: an image file (SVG or PNG, by path) or a region of it,
// with its size in world units and its pivot. A plain value; content makes them.
#include <array>
#include <glm/vec2.hpp>

#include "platform/render/ImagePath.h"

namespace mamori {

struct Sprite {
  ImagePath image;                      // path as given to the image cache; empty: a plain quad
  std::array<float, 4> uv{0, 0, 1, 1};  // u0, v0, u1, v1 of the region, v downwards
  glm::vec2 size{1, 1};                 // world units (sprite renderers); UI uses its rect's size
  glm::vec2 pivot{0.5f, 0.5f};          // 0,0 bottom-left .. 1,1 top-right

  bool empty() const { return image.empty(); }
  bool operator==(const Sprite&) const = default;
};

}  // namespace mamori

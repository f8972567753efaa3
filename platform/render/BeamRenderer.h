#pragma once
// Draws a sprite stretched from its object's position along the object's
// forward axis (local +z): `length` world units long, `width` wide across the
// screen, the image's left edge at the start. For rays and streaks. A component.
#include <array>

#include <glm/vec2.hpp>

#include "platform/render/Color.h"
#include "platform/render/Renderer.h"
#include "platform/render/Sprite.h"

namespace mamori {

class BeamRenderer : public Renderer {
 public:
  Sprite sprite;  // its size is not used; an empty image draws a plain quad
  Color color = Color::White();
  float length = 1;    // world units, times the object's z scale
  float width = 0.3f;  // world units

 protected:
  bool Prepare(const RenderView& view, float& sortDepth) override;
  void Draw(DrawList& list, const RenderView& view) override;

 private:
  std::array<glm::vec2, 4> corners_{};
};

}  // namespace mamori

#pragma once
// Draws a sprite at its object's world position as a quad facing the camera,
// sized by the sprite's world size times the object's lossy scale. A component.
#include <glm/vec4.hpp>

#include "platform/core/LayoutCheck.h"
#include "platform/render/Color.h"
#include "platform/render/Renderer.h"
#include "platform/render/Sprite.h"

namespace mamori {

// Aligned to cache lines, which it fills three of: a crowd's sprites are
// prepared and drawn every frame.
class alignas(64) SpriteRenderer : public Renderer {
 public:
  Sprite sprite;           // an empty image draws a plain quad of `color`
  Color color = Color::White();
  // Mirrors the picture left to right by swapping u0 and u1 of the quad's
  // region. A negative x scale mirrors too; both together cancel.
  bool flipX = false;

 protected:
  // The object's rotation is ignored: characters face the camera whichever
  // way they walk.
  bool Prepare(const RenderView& view, float& sortDepth) override;
  void Draw(DrawList& list, const RenderView& view) override;

 private:
  // The quad from Prepare for Draw: left, top, right, bottom in pixels.
  glm::vec4 box_{0};
  bool mirrored_ = false;
};

MAMORI_LAYOUT_ASSERT(sizeof(SpriteRenderer) == 3 * 64, "a sprite renderer fills three cache lines");

}  // namespace mamori

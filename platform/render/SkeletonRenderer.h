#pragma once
// Shows an animated skeleton at its object's world position, facing the
// camera as sprites do (skeleton x to screen right, y to screen up), mirrored
// about that position, and plays its animation in game time. A component;
// content sets the data and the skin and animation it starts with.
#include <string_view>
#include <vector>

#include "platform/render/Color.h"
#include "platform/render/Renderer.h"
#include "platform/render/SkeletonComponent.h"
#include "platform/render/SkeletonQuads.h"

namespace mamori {

class SkeletonRenderer : public SkeletonComponent<SkeletonRenderer, Renderer> {
 public:
  static constexpr std::string_view kTypeName = "SkeletonRenderer";

  Color color = Color::White();
  // World units per skeleton unit, before the object's scale.
  float unitScale = 0.01f;

 protected:
  bool Prepare(const RenderView& view, float& sortDepth) override;
  void Draw(DrawList& list, const RenderView& view) override;

 private:
  std::vector<SkeletonQuad> quads_;  // this frame's, kept to reuse the storage
};

}  // namespace mamori

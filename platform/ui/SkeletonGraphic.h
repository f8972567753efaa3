#pragma once
// Shows an animated skeleton in a canvas: its origin at the pivot of its
// object's rectangle, one skeleton unit to one unit of that rectangle (so the
// object's scale and the canvas's scale apply), tinted by the graphic's
// colour, mirrored about the pivot; plays its animation in game time. A
// component on a UI object; content sets the data and the skin and animation
// it starts with.
#include <string_view>
#include <vector>

#include "platform/render/SkeletonComponent.h"
#include "platform/render/SkeletonQuads.h"
#include "platform/ui/Graphic.h"

namespace mamori {

class SkeletonGraphic : public SkeletonComponent<SkeletonGraphic, Graphic> {
 public:
  static constexpr std::string_view kTypeName = "SkeletonGraphic";

  SkeletonGraphic() { raycastTarget = false; }  // a picture: taps go through to what lies below

  void Draw(const CanvasDrawContext& context) const override;

 private:
  mutable std::vector<SkeletonQuad> quads_;  // the last draw's, kept to reuse the storage
};

}  // namespace mamori

#pragma once
// Shows an animated skeleton in a canvas: its origin at the pivot of its
// object's rectangle, one skeleton unit to one unit of that rectangle (so the
// object's scale and the canvas's scale apply), tinted by the graphic's
// colour; plays its animation in game time. A component on a UI object;
// content sets the data and the skin and animation it starts with.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/render/SkeletonQuads.h"
#include "platform/render/SkeletonState.h"
#include "platform/ui/Graphic.h"

namespace mamori {

class SkeletonGraphic : public Graphic {
 public:
  SkeletonGraphic() { raycastTarget = false; }  // a picture: taps go through to what lies below

  // Shown by Initialize; "" is the default skin, or no animation.
  std::string initialSkinName;
  std::string startingAnimation;
  float timeScale = 1;  // multiplies game time
  // Mirrors left to right about the pivot; a negative x scale mirrors too,
  // and both together cancel.
  bool flipX = false;

  // Takes the skeleton and initialises from it.
  void SetData(std::shared_ptr<const SkeletonData> data);
  const std::shared_ptr<const SkeletonData>& data() const { return data_; }
  // Back to the setup pose at time 0 with initialSkinName and
  // startingAnimation, whatever played before. An unknown name (or no data)
  // is logged as a warning naming the object and returned; empty when all is well.
  std::string Initialize();
  // Null until there is data.
  SkeletonState* state() { return state_ ? &*state_ : nullptr; }
  const SkeletonState* state() const { return state_ ? &*state_ : nullptr; }

  void Draw(const CanvasDrawContext& context) const override;
  // Initialises again once the template that made it is built, so that names
  // set after the data count.
  void Awake() override;
  void Update() override;

 private:
  std::shared_ptr<const SkeletonData> data_;
  std::optional<SkeletonState> state_;
  mutable std::vector<SkeletonQuad> quads_;  // the last draw's, kept to reuse the storage
};

}  // namespace mamori

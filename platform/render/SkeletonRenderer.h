#pragma once
// Shows an animated skeleton at its object's world position, facing the
// camera as sprites do (skeleton x to screen right, y to screen up), and
// plays its animation in game time. A component; content sets the data and
// the skin and animation it starts with.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/render/Color.h"
#include "platform/render/Renderer.h"
#include "platform/render/SkeletonQuads.h"
#include "platform/render/SkeletonState.h"

namespace mamori {

class SkeletonRenderer : public Renderer {
 public:
  // Shown by Initialize; "" is the default skin, or no animation.
  std::string initialSkinName;
  std::string startingAnimation;
  float timeScale = 1;  // multiplies game time
  Color color = Color::White();
  // Mirrors left to right about the object's position; a negative x scale
  // mirrors too, and both together cancel.
  bool flipX = false;
  // World units per skeleton unit, before the object's scale.
  float unitScale = 0.01f;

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

  // Initialises again once the template that made it is built, so that names
  // set after the data count.
  void Awake() override;
  void Update() override;

 protected:
  bool Prepare(const RenderView& view, float& sortDepth) override;
  void Draw(DrawList& list, const RenderView& view) override;

 private:
  std::shared_ptr<const SkeletonData> data_;
  std::optional<SkeletonState> state_;
  std::vector<SkeletonQuad> quads_;  // this frame's, kept to reuse the storage
};

}  // namespace mamori

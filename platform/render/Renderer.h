#pragma once
// Base of the components that draw into the world: registered with the render
// system while enabled on an active object, drawn by each camera whose culling
// mask holds the object's layer.
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/render/DrawList.h"
#include "platform/render/RenderView.h"

namespace mamori {

class Renderer : public Component {
 public:
  // Painting order across all world renderers of a camera: lower sortingOrder
  // first; within one, far to near along the camera's screen-down axis (lower
  // on screen is drawn later, in front); ties in the order they were enabled.
  int sortingOrder = 0;

  // Subclasses that override these must call them.
  void OnEnable() override;
  void OnDisable() override;

 protected:
  friend class RenderSystem;
  // Called once per camera per frame: project what is needed, set the sort
  // depth (screen y in pixels) and say whether anything of it is in view.
  virtual bool Prepare(const RenderView& view, float& sortDepth) = 0;
  // Called after Prepare returned true, in painting order. Every command it
  // adds is clipped to the viewport by the render system. Neither may enable
  // or disable a renderer: the camera's items name renderers by their place.
  virtual void Draw(DrawList& list, const RenderView& view) = 0;
  void LayerChanged() override;

 private:
  // The object's, kept here: each camera tests it against its mask every frame.
  int layer_ = 0;
  int32_t registrySlot_ = -1;
  // Where the last camera that drew it put it: a hint for that camera's next
  // sort, valid while `drawStamp_` is that camera's last.
  uint32_t drawRank_ = 0;
  uint64_t drawStamp_ = 0;
};

}  // namespace mamori

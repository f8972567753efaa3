#pragma once
// Keeps the enabled canvases and draws them through the render system's
// canvas passes: camera canvases after their camera's world, overlays after
// every camera, each group by sortingOrder. Gives the event system the same
// order, top-most first. An engine service, made by the first canvas.
#include <cstdint>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/render/DrawList.h"

namespace mamori {

class Camera;
class Canvas;

class CanvasSystem : public EngineService {
 public:
  explicit CanvasSystem(Engine& engine);

  void Register(Canvas* canvas);
  void Unregister(Canvas* canvas);
  size_t canvasCount() const { return canvases_.size(); }

  // One canvas pass: the camera canvases of `camera`, or with null the
  // overlays (and camera canvases whose camera is gone).
  void DrawPass(DrawList& list, const Camera* camera);
  // Every drawn root canvas, the one drawn last (top-most) first.
  void TopFirst(std::vector<Canvas*>& out);
  // Lays every canvas out for the current screen (done at each frame's start).
  void RefreshAll();

 private:
  void DrawOrder(std::vector<Canvas*>& out);

  std::vector<Canvas*> canvases_;
  uint64_t nextSeq_ = 1;
  std::vector<Canvas*> scratch_;
};

}  // namespace mamori

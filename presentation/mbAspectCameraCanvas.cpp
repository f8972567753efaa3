/*
 * Points the canvas on its own object at the main camera once, in Start, so a main camera chosen
 * later is not picked up here.
 */
#include "presentation/mbAspectCameraCanvas.h"

#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"

namespace mamori {

void mbAspectCameraCanvas::Start() {
  Camera* camera = Camera::main(engine());
  Canvas* canvas = GetComponent<Canvas>();
  if (!canvas) return;
  canvas->renderMode = CanvasRenderMode::ScreenSpaceCamera;
  canvas->pixelPerfect = false;
  canvas->worldCamera = camera;
  canvas->planeDistance = 1;
}

}  // namespace mamori

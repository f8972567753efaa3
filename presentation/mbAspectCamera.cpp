/*
 * Fits the main camera's viewport to a fixed aspect, centred on the screen, while a second camera
 * covering the whole screen clears the rest to backgroundColor. Start must set aspectRate before
 * Update compares against it.
 */
#include "presentation/mbAspectCamera.h"

#include "platform/core/Engine.h"
#include "platform/render/Screen.h"

namespace mamori {

Rect mbAspectCamera::FitViewport(glm::vec2 aspect, float screenWidth, float screenHeight) {
  // Both ratios are height over width. For a 16:9 aspect, a 2000 by 900 screen gives 0.5625 over
  // 0.45, so the width is 0.8 with 0.1 free at each side; a 1024 by 768 screen gives a height of
  // 0.75 with 0.125 free above and below.
  const float target = aspect.y / aspect.x;
  const float screen = screenHeight / screenWidth;
  if (target > screen) {
    const float w = screen / target;
    return {(1 - w) * 0.5f, 0, w, 1};
  }
  const float h = target / screen;
  return {0, (1 - h) * 0.5f, 1, h};
}

Camera* mbAspectCamera::backgroundCamera(Engine& engine) {
  return s_backgroundEngine == engine.serial() ? _backgroundCamera.Get() : nullptr;
}

void mbAspectCamera::Start() {
  aspectRate = aspect.x / aspect.y;
  _camera = Camera::main(engine());
  CreateBackgroundCamera();
  UpdateScreenRate();
}

void mbAspectCamera::Update() {
  // True means that the camera already has the wanted aspect. The comparison is exact, and a miss
  // through rounding only computes the same viewport again.
  if (IsChangeAspect()) return;
  UpdateScreenRate();
  // Our camera's aspect always follows its viewport, so there is nothing to reset.
}

void mbAspectCamera::CreateBackgroundCamera() {
  // The ref is only read in the engine that made it: tests run many engines.
  if (s_backgroundEngine == engine().serial() && _backgroundCamera.Get()) return;
  GameObject* go = world().Create(kBackgroundCameraName);
  Camera* camera = go->AddComponent<Camera>();
  _backgroundCamera = camera;
  s_backgroundEngine = engine().serial();
  camera->depth = -99;
  camera->fieldOfView = 1;
  camera->nearClipPlane = 1;
  camera->farClipPlane = 1.1f;
  // An empty mask: this camera draws no objects and only clears.
  camera->cullingMask = 0;
  camera->backgroundColor = backgroundColor.ToColor();
  camera->clearFlags = CameraClear::SolidColor;
  camera->rect = {0, 0, 1, 1};
}

void mbAspectCamera::UpdateScreenRate() {
  Camera* camera = _camera.Get();
  if (!camera) return;
  const Screen& screen = engine().Service<Screen>();
  camera->rect = FitViewport(aspect, static_cast<float>(screen.width), static_cast<float>(screen.height));
}

bool mbAspectCamera::IsChangeAspect() const {
  const Camera* camera = _camera.Get();
  return camera && camera->aspect() == aspectRate;
}

}  // namespace mamori

#pragma once
// An orthographic camera looking down on the x-z ground (y up): draws the
// objects of the layers in its culling mask into its viewport, cameras in
// order of depth. Lives on a game object; its transform places it.
#include <cstdint>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/physics/Ray.h"
#include "platform/render/Color.h"
#include "platform/render/Projection.h"
#include "platform/render/Rect.h"

namespace mamori {

enum class CameraClear : uint8_t { SolidColor, Nothing };

class Camera : public Component {
 public:
  // Normalised viewport: x, y, w, h in 0..1 of the screen, y from the top.
  Rect rect{0, 0, 1, 1};
  int depth = 0;
  CameraClear clearFlags = CameraClear::SolidColor;
  Color backgroundColor = Color::Hex(0x1E2A38);
  uint32_t cullingMask = 0xFFFFFFFFu;  // bit n: layer n is drawn
  float orthographicSize = 5;          // half the viewport's height in world units
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;
  // Perspective settings are kept for authored values; every camera draws orthographically.
  float fieldOfView = 60;

  // The viewport in screen pixels for the current screen size.
  Rect pixelRect() const;
  float aspect() const;

  // Screen points are pixels with y growing downwards; z of a screen point is
  // the distance in front of the camera. Each is the exact inverse of the other.
  glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
  glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
  Ray ScreenPointToRay(const glm::vec2& screen) const;

  // The mapping behind the three conversions, for the current transform and
  // screen. Renderers use one per camera per frame.
  OrthoProjection projection() const;

  // The main camera: the first enabled camera tagged "MainCamera".
  static Camera* main(Engine& engine);

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class RenderSystem;
  int32_t registrySlot_ = -1;
  uint64_t registrySeq_ = 0;
  // Its last drawing: the stamp its renderers were ranked under and how many.
  uint64_t drawStamp_ = 0;
  uint32_t drawnItems_ = 0;
};

}  // namespace mamori

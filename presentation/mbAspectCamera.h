#pragma once
// Keeps the main camera drawing the game's fixed frame (16:9 unless set
// otherwise) in the largest centred viewport of the screen, with a background
// camera painting the bars. Placed in each scene; the background camera is
// shared and made by the first one that finds none.
#include <cstdint>

#include <glm/vec2.hpp>

#include "platform/core/Ref.h"
#include "platform/render/Camera.h"
#include "game/mbCustomMB.h"

namespace mamori {

// Colour of four bytes, red, green, blue, alpha.
struct Color32 {
  uint8_t r = 0, g = 0, b = 0, a = 255;
  Color ToColor() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }
};

class mbAspectCamera : public mbCustomMB {
 public:
  glm::vec2 aspect{16, 9};
  Color32 backgroundColor{0, 0, 0, 255};
  float aspectRate = 0;
  Ref<Camera> _camera;

  static constexpr const char* kBackgroundCameraName = "Background Color Camera";

  void Start() override;
  void Update() override;

  // The viewport that fits a frame of `aspect` centred in a screen.
  static Rect FitViewport(glm::vec2 aspect, float screenWidth, float screenHeight);
  static Camera* backgroundCamera(Engine& engine);

 private:
  void CreateBackgroundCamera();
  void UpdateScreenRate();
  // True when nothing is to be done: the camera's aspect is the wanted one exactly.
  bool IsChangeAspect() const;

  static inline Ref<Camera> _backgroundCamera;
  static inline uint64_t s_backgroundEngine = 0;
};

}  // namespace mamori

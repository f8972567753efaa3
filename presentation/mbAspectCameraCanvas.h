#pragma once
// Makes its canvas be drawn by the main camera, so that the UI lies inside the
// same fitted 16:9 viewport as the game. On a canvas object.
#include "game/mbCustomMB.h"

namespace mamori {

class mbAspectCameraCanvas : public mbCustomMB {
 public:
  void Start() override;
};

}  // namespace mamori

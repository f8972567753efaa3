#pragma once
// Keeps a panel that opens beside a point of the screen (a tap) wholly on
// screen: above the point as authored, below it when there is no room above,
// and pushed in from the edges. On the panel, whose parent sits at the point.
#include <glm/vec2.hpp>

#include "platform/core/Component.h"

namespace mamori {

class StayOnScreen : public Component {
 public:
  float margin = 12;  // screen pixels kept free at the edges

  void Start() override;
  void LateUpdate() override;

 private:
  glm::vec2 authored_{0, 0};
};

}  // namespace mamori

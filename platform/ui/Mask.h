#pragma once
// Clips everything below its object to its rectangle, in drawing and for the
// pointer (the screen box around the rectangle; masks nest by intersection).
// A component on a UI object; it does nothing while disabled.
#include "platform/core/Component.h"

namespace mamori {

class Mask : public Component {
 public:
  // Whether the graphics on the mask's own object are drawn (they are hit
  // either way).
  bool showMaskGraphic = true;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace mamori

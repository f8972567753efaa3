#pragma once
// A push button: a click (pressed and released over it, not taken by a
// drag) calls its onClick handlers while it is interactable. Handlers are
// added in code. A component on a UI object, usually beside its Image.
#include "platform/ui/Selectable.h"
#include "platform/ui/UIEvent.h"

namespace mamori {

class Button : public Selectable {
 public:
  UIEvent<> onClick;

  void OnPointerClick(const PointerEvent& e) override;
};

}  // namespace mamori

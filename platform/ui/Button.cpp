/*
 * Passes a pointer click on to onClick, only while interactable and enabled.
 */
#include "platform/ui/Button.h"

namespace mamori {

void Button::OnPointerClick(const PointerEvent&) {
  if (interactable() && isActiveAndEnabled()) onClick.Invoke();
}

}  // namespace mamori

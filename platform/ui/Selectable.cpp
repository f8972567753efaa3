/*
 * Turns pointer events and the interactable flag into a tint on the target graphic. The handlers
 * only record whether the pointer is down and inside, and ApplyTint picks the colour from that;
 * LateUpdate repeats it, so colours or a target changed directly show too.
 */
#include "platform/ui/Selectable.h"

#include "platform/core/GameObject.h"

namespace mamori {

Graphic* Selectable::target() {
  // Found late, so that the Image may be added after the widget.
  if (!targetGraphic.IsSet())
    if (Graphic* own = GetComponent<Graphic>()) targetGraphic = own;
  return targetGraphic.Get();
}

void Selectable::OnEnable() { ApplyTint(); }

void Selectable::OnDisable() {
  down_ = inside_ = false;
  // Not ApplyTint, which would leave the disabled colour on a non-interactable widget.
  if (Graphic* g = target(); g && transition == Transition::ColorTint) g->SetStateTint(colors.normal);
}

void Selectable::LateUpdate() { ApplyTint(); }

void Selectable::SetInteractable(bool interactable) {
  if (interactable_ == interactable) return;
  interactable_ = interactable;
  // Otherwise, made interactable again with the pointer still inside, it would count as pressed.
  if (!interactable) down_ = false;
  ApplyTint();
}

void Selectable::ApplyTint() {
  Graphic* g = target();
  if (!g || transition != Transition::ColorTint) return;
  g->SetStateTint(!interactable_ ? colors.disabled : isPressed() ? colors.pressed : colors.normal);
}

void Selectable::OnPointerDown(const PointerEvent&) {
  if (!interactable_) return;
  down_ = inside_ = true;
  ApplyTint();
}

void Selectable::OnPointerUp(const PointerEvent&) {
  down_ = false;
  ApplyTint();
}

void Selectable::OnPointerEnter(const PointerEvent&) {
  inside_ = true;
  ApplyTint();
}

void Selectable::OnPointerExit(const PointerEvent&) {
  inside_ = false;
  ApplyTint();
}

}  // namespace mamori

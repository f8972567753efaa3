/*
 * Keeps the on state in isOn_ and shows it as the alpha of the graphic's state tint, 1 or 0,
 * written again on each LateUpdate so that a graphic assigned later catches up.
 */
#include "platform/ui/Toggle.h"

namespace mamori {

void Toggle::SetIsOn(bool on) {
  if (on == isOn_) return;
  SetIsOnWithoutNotify(on);
  onValueChanged.Invoke(isOn_);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
  isOn_ = on;
  ShowGraphic();
}

void Toggle::ShowGraphic() {
  if (Graphic* g = graphic.Get()) g->SetStateTint(Color{1, 1, 1, isOn_ ? 1.0f : 0.0f});
}

void Toggle::OnEnable() {
  Selectable::OnEnable();
  ShowGraphic();
}

void Toggle::LateUpdate() {
  Selectable::LateUpdate();
  ShowGraphic();
}

void Toggle::OnPointerClick(const PointerEvent&) {
  if (interactable() && isActiveAndEnabled()) SetIsOn(!isOn_);
}

}  // namespace mamori

#pragma once
// Base of the widgets the pointer operates (Button, Toggle, Dropdown,
// Slider): whether it is interactable, and the tint of its target graphic
// for the normal, pressed and disabled states. A non-interactable widget
// ignores the pointer but, being hit, still keeps it from what lies below.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/render/Color.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerHandler.h"

namespace mamori {

struct ColorBlock {
  Color normal{1, 1, 1, 1};
  Color pressed{0.78f, 0.78f, 0.78f, 1};
  Color disabled{0.78f, 0.78f, 0.78f, 0.5f};
};

class Selectable : public Component, public PointerHandler {
 public:
  enum class Transition { None, ColorTint };

  // Tinted by the state; defaults to the Graphic on the same object.
  Ref<Graphic> targetGraphic;
  Transition transition = Transition::ColorTint;
  ColorBlock colors;

  bool interactable() const { return interactable_; }
  void SetInteractable(bool interactable);
  // Held down by the pointer, which is still over it.
  bool isPressed() const { return down_ && inside_ && interactable_; }

  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

  bool HandlesPress() const override { return true; }
  void OnPointerDown(const PointerEvent& e) override;
  void OnPointerUp(const PointerEvent& e) override;
  void OnPointerEnter(const PointerEvent& e) override;
  void OnPointerExit(const PointerEvent& e) override;

 protected:
  // Sets the target graphic's tint for the current state.
  void ApplyTint();
  Graphic* target();

 private:
  bool interactable_ = true;
  bool down_ = false;
  bool inside_ = false;
};

}  // namespace mamori

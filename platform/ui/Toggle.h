#pragma once
// An on/off switch: a click flips isOn; its graphic (a check mark) shows
// only while on; onValueChanged hears each change. A component on a UI object.
#include "platform/core/Ref.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UIEvent.h"

namespace mamori {

class Toggle : public Selectable {
 public:
  Ref<Graphic> graphic;
  UIEvent<bool> onValueChanged;

  bool isOn() const { return isOn_; }
  // Listeners hear only real changes.
  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on);

  void OnEnable() override;
  void LateUpdate() override;
  void OnPointerClick(const PointerEvent& e) override;

 private:
  void ShowGraphic();
  bool isOn_ = true;
};

}  // namespace mamori

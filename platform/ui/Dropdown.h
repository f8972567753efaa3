#pragma once
// A drop-down choice: shows the chosen option's text; a click opens a list
// of all options on top of its canvas, choosing one (or tapping anywhere
// else) closes it. onValueChanged hears a new index. A component on a UI
// object, usually beside its Image, with a caption Text below it.
#include <string>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/render/Color.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIEvent.h"

namespace mamori {

class GameObject;

class Dropdown : public Selectable {
 public:
  std::vector<std::string> options;
  Ref<Text> captionText;
  UIEvent<int> onValueChanged;

  // How the list looks; sizes in canvas units (0: the dropdown's height).
  float itemHeight = 0;
  int maxVisibleItems = 6;  // more scroll
  float fontSize = 0;       // 0: the caption's size
  Color textColor = Color::Black();
  Color listColor = Color::White();
  Color chosenItemColor = Color::Hex(0xD8E6FF);

  int value() const { return value_; }
  // Clamped to the options; listeners hear only real changes.
  void SetValue(int index);
  void SetValueWithoutNotify(int index);
  // Shows options[value] in the caption (after changing the options).
  void RefreshShownValue();

  bool isExpanded() const { return static_cast<bool>(list_); }
  void Show();
  void Hide();
  // The open list's root (a child of the canvas), for tests and tutorials.
  GameObject* listObject() const { return list_.Get(); }

  void OnEnable() override;
  void OnDisable() override;
  void OnPointerClick(const PointerEvent& e) override;

 private:
  int Clamp(int index) const;
  void Choose(int index);

  int value_ = 0;
  Ref<GameObject> list_;
  Ref<GameObject> blocker_;
};

}  // namespace mamori

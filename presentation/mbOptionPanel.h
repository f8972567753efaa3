#pragma once
// The settings panel: music and sound-effect volume sliders (0 to 100 %),
// applied to the audio system while they move and kept in the save data, and
// a full-screen switch that the window follows (it does nothing headless).
// On the panel's root object; closing flushes the save data and hides it.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace mamori {

class Button;
class Slider;
class Text;
class Toggle;

class mbOptionPanel : public Component {
 public:
  Ref<Slider> m_bgmSlider;  // whole numbers 0..100
  Ref<Slider> m_seSlider;
  Ref<Text> m_bgmValueText;  // "80%"
  Ref<Text> m_seValueText;
  Ref<Toggle> m_fullScreenToggle;  // may be empty
  Ref<Button> m_closeButton;

  void Awake() override;
  // Reads the settings anew each time the panel is shown.
  void OnEnable() override;
  // F11 and Escape switch full screen while the panel may be open, and a
  // window that cannot switch takes the wish back: the tick follows the screen.
  void Update() override;
  void Close();

 private:
  void OnVolumeChanged();
  void ShowValues();
};

}  // namespace mamori

/*
 * Ties the panel's widgets to the saved volumes and the screen. Awake sets the slider ranges and
 * adds the listeners, OnEnable fills the widgets without setting those listeners off, and from
 * then on a moved slider runs OnVolumeChanged, which saves, applies and displays. Widgets that are
 * not assigned are skipped throughout.
 */
#include "presentation/mbOptionPanel.h"

#include <cmath>
#include <string>

#include "platform/core/Engine.h"
#include "platform/render/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "presentation/OptionVolumes.h"
#include "progress/optionSave.h"
#include "progress/save.h"

namespace mamori {
namespace {

int Percent(const Slider* slider) { return slider ? static_cast<int>(std::lround(slider->value())) : 0; }

void ShowPercent(Text* label, int percent) {
  if (label) label->text = std::to_string(percent) + "%";
}

}  // namespace

void mbOptionPanel::Awake() {
  Ref<mbOptionPanel> self = this;
  for (Slider* slider : {m_bgmSlider.Get(), m_seSlider.Get()}) {
    if (!slider) continue;
    slider->minValue = 0;
    slider->maxValue = static_cast<float>(optionSave::kMaxVolume);
    slider->wholeNumbers = true;
    // The listener holds a Ref instead of `this`, so a call after the panel is destroyed does
    // nothing.
    slider->onValueChanged.AddListener([self](float) {
      if (mbOptionPanel* me = self.Get()) me->OnVolumeChanged();
    });
  }
  if (Toggle* toggle = m_fullScreenToggle.Get())
    toggle->onValueChanged.AddListener([&e = engine()](bool on) { e.Service<Screen>().fullScreen = on; });
  if (Button* close = m_closeButton.Get()) close->onClick.AddListener([self] {
      if (mbOptionPanel* me = self.Get()) me->Close();
    });
}

void mbOptionPanel::OnEnable() {
  // Set silently: a notification here would run OnVolumeChanged, which saves both sliders, and the
  // effects slider's old position would overwrite its stored volume before the next line reads it.
  if (Slider* bgm = m_bgmSlider.Get()) bgm->SetValueWithoutNotify(static_cast<float>(optionSave::Load_BgmVolume()));
  if (Slider* se = m_seSlider.Get()) se->SetValueWithoutNotify(static_cast<float>(optionSave::Load_SeVolume()));
  if (Toggle* toggle = m_fullScreenToggle.Get()) {
    const Screen& screen = engine().Service<Screen>();
    toggle->SetIsOnWithoutNotify(screen.fullScreen);
    // Only a window can go full screen.
    toggle->SetInteractable(screen.fullScreenAvailable);
  }
  // The silent sets above skip OnVolumeChanged, so the labels are refreshed here.
  ShowValues();
}

void mbOptionPanel::Update() {
  Toggle* toggle = m_fullScreenToggle.Get();
  const bool on = engine().Service<Screen>().fullScreen;
  if (toggle && toggle->isOn() != on) toggle->SetIsOnWithoutNotify(on);
}

void mbOptionPanel::OnVolumeChanged() {
  const int bgm = Percent(m_bgmSlider.Get());
  const int se = Percent(m_seSlider.Get());
  // Percent gives 0 for a missing slider; without this test that 0 would be saved as the volume.
  // Loading both volumes back below then supplies the stored one.
  if (m_bgmSlider.Get()) optionSave::Save_BgmVolume(bgm);
  if (m_seSlider.Get()) optionSave::Save_SeVolume(se);
  ApplyVolumes(engine(), optionSave::Load_BgmVolume(), optionSave::Load_SeVolume());
  ShowValues();
}

void mbOptionPanel::ShowValues() {
  ShowPercent(m_bgmValueText.Get(), Percent(m_bgmSlider.Get()));
  ShowPercent(m_seValueText.Get(), Percent(m_seSlider.Get()));
}

void mbOptionPanel::Close() {
  // Settings survive a game closed right after.
  save::Flush();
  gameObject().SetActive(false);
}

}  // namespace mamori

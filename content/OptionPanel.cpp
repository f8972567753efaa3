/*
 * Builds the settings panel, a dimming sheet with two volume rows, a full-screen toggle and a
 * close button, and hands these controls to the mbOptionPanel on the sheet. No listener is added
 * here, so the builder settles looks and layout while the behaviour rests with the component. The
 * slider and toggle come from the UI factory in a plain style and are then restyled by finding
 * their child objects by name.
 */
#include "content/OptionPanel.h"

#include <utility>

#include "content/UiStyle.h"
#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UIFactory.h"
#include "presentation/BackAction.h"
#include "presentation/mbOptionPanel.h"

namespace mamori {
namespace {

constexpr glm::vec2 kCenter{0.5f, 0.5f}, kTop{0.5f, 1};

// The slider in the game's colours instead of the plain bars.
void DressSlider(Slider& slider) {
  Transform& root = slider.transform();
  // The paths have to match the names ui::CreateSlider gives its children, with "/" stepping down
  // one level. A path that is not found is skipped and that part keeps its plain look.
  const std::pair<const char*, const char*> parts[] = {{"Background", style::kSliderTrack},
                                                       {"Fill Area/Fill", style::kSliderFill},
                                                       {"Handle Slide Area/Handle", style::kSliderHandle}};
  for (const auto& [path, art] : parts)
    if (Transform* t = root.Find(path)) {
      // The Image is used without a test, so an object found under one of these paths must carry
      // one.
      Image* image = t->gameObject().GetComponent<Image>();
      image->sprite = Sprite{art};
      // The colour tints the sprite; white lets the art show in its own colours.
      image->color = Color::White();
    }
}

// A caption, the slider and its percentage, one row of the panel.
Slider* VolumeRow(World& world, Transform* panel, const char* name, const char* caption, float y, Text*& value) {
  // The three parts share y and take their object names from `name`: "BgmVolume" gives
  // "BgmVolumeCaption", "BgmVolume" and "BgmVolumeValue". Two rows therefore need different names
  // to be told apart.
  ui::CreateText(world, std::string(name) + "Caption", panel, RectDef::At(kTop, {-300, y}, {300, 70}), caption, 44,
                 style::kBrown, TextAlign::MiddleLeft);
  Slider* slider = ui::CreateSlider(world, name, panel, RectDef::At(kTop, {70, y}, {420, 64}), 100);
  DressSlider(*slider);
  // Handed back through the reference parameter, because the return value is already the slider.
  value = ui::CreateText(world, std::string(name) + "Value", panel, RectDef::At(kTop, {360, y}, {150, 70}), "100%",
                         44, style::kInk, TextAlign::MiddleRight);
  return slider;
}

GameObject* BuildOptionPanel(Engine& engine, Transform* parent) {
  World& world = engine.world();
  // Dims the screen and keeps taps from the scene below while it shows.
  Image* sheet = ui::CreateImage(world, "Canvas_Option", parent, RectDef::Stretch(), Color{0.1f, 0.1f, 0.2f, 0.55f});
  Image* panel = ui::CreateImage(world, "Panel", &sheet->transform(), RectDef::At(kCenter, {0, 0}, {1000, 800}),
                                 Color::White(), Sprite{style::kPanel});
  Transform* p = &panel->transform();
  ui::CreateText(world, "Title", p, RectDef::At(kTop, {0, -80}, {800, 100}), "せってい", 72, style::kOrange);

  // Placed on the sheet, the root that is returned, so the component and the whole panel are
  // switched together.
  auto* options = sheet->gameObject().AddComponent<mbOptionPanel>();
  Text* bgmValue = nullptr;
  Text* seValue = nullptr;
  options->m_bgmSlider = VolumeRow(world, p, "BgmVolume", "音楽", -200, bgmValue);
  options->m_seSlider = VolumeRow(world, p, "SeVolume", "効果音", -320, seValue);
  options->m_bgmValueText = bgmValue;
  options->m_seValueText = seValue;

  // Made unticked as a starting state; the component receives the toggle below.
  Toggle* full = ui::CreateToggle(world, "FullScreen", p, RectDef::At(kTop, {0, -450}, {560, 72}),
                                  "フルスクリーン表示", false, 44);
  if (Transform* box = full->transform().Find("Background")) {
    box->gameObject().GetComponent<Image>()->sprite = Sprite{style::kCheckBox};
    // The mark is looked up under the box and not under the toggle, as it is nested one level
    // deeper. If the box is missing, the mark is left alone too.
    if (Transform* mark = box->Find("Checkmark")) {
      Image* check = mark->gameObject().GetComponent<Image>();
      check->sprite = Sprite{style::kCheckMark};
      check->color = Color::White();
    }
  }
  if (Transform* label = full->transform().Find("Label")) label->gameObject().GetComponent<Text>()->color = style::kBrown;
  options->m_fullScreenToggle = full;
  ui::CreateText(world, "FullScreenHint", p, RectDef::At(kTop, {0, -525}, {860, 44}),
                 "ウィンドウで遊ぶときに使えます（F11キーでも切りかえ）", 28, style::kInk);

  Button* close = ui::CreateButton(world, "Close", p, RectDef::At({0.5f, 0}, {0, 60}, {360, 120}), "とじる", 48);
  style::Dress(*close);
  // The button has no listener at this point; the component needs this pointer to react to it.
  options->m_closeButton = close;
  // Back uses the same close button, so it must be created before this call.
  AddBackAction(sheet->gameObject(), BackAction::kTop, close);
  return &sheet->gameObject();
}

}  // namespace

// Stores the builder under the template name; the panel itself is made when the template is used.
void RegisterOptionPanel(Engine& engine) { engine.resources().Register(kOptionPanelTemplate, BuildOptionPanel); }

}  // namespace mamori

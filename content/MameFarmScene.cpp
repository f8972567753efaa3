/*
 * Builds the bean farm scene: the menu frame, the mbMameFarm component, the field with its
 * pictures, and two dialogs that start hidden. The builder makes the objects and stores them in
 * the component's fields, through which the changing texts and pictures are driven. Planting runs
 * from the show button to the dialog, whose confirm button calls StartCounter and hides the dialog
 * again. The harvest notice has no opener here; it is handed to the component, and its OK button
 * hides it.
 */
#include "content/MameFarmScene.h"

#include "content/EconomyMenu.h"
#include "content/SceneMusic.h"
#include "content/UiStyle.h"
#include "economy/mbMameFarm.h"
#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIFactory.h"
#include "presentation/BackAction.h"

namespace mamori {
namespace {

constexpr glm::vec2 kCenter{0.5f, 0.5f};
constexpr const char* kSoil = "art/ui/farm_soil.svg";
constexpr const char* kSprouts = "art/ui/farm_sprouts.svg";
constexpr const char* kBean = "art/effects/bean.svg";
constexpr const char* kWidePanel = "art/ui/panel_wide.svg";
constexpr const char* kTimerPanel = "art/ui/timer_panel.svg";
constexpr const char* kClock = "art/ui/clock.svg";
constexpr Color kGrass = Color::Hex(0xBFE6A0);
constexpr Color kDim{0, 0, 0, 0.55f};
constexpr Color kAlert = Color::Hex(0xD03030);
constexpr const char* kPurseFullText = "豆がいっぱい！ これ以上は持てません";

// Pictures made here ignore touches, so they cannot swallow a press meant for a button. White
// leaves the sprite's own colours unchanged.
Image* Picture(World& world, const std::string& name, Transform* parent, const RectDef& def, const char* sprite) {
  Image* image = ui::CreateImage(world, name, parent, def, Color::White(), Sprite{sprite});
  image->raycastTarget = false;
  return image;
}

// A dimmed sheet over the screen (it takes the presses) with a panel in it; starts hidden.
Transform* Dialog(World& world, const std::string& name, Transform* root, glm::vec2 size, GameObject*& sheetOut) {
  // Unlike the pictures above, the sheet keeps its raycast target, and that is what blocks the
  // screen behind an open dialog.
  Image* sheet = ui::CreateImage(world, name, root, RectDef::Stretch(), kDim);
  Image* panel = ui::CreateImage(world, "Panel", &sheet->transform(), RectDef::At(kCenter, {0, 0}, size),
                                 Color::White(), Sprite{kWidePanel});
  sheet->gameObject().SetActive(false);
  // Two results leave this function: sheetOut is the object to show or hide, the returned panel is
  // the parent for the contents. Switching the panel alone would leave the dimmed sheet blocking
  // presses.
  sheetOut = &sheet->gameObject();
  return &panel->transform();
}

void BuildFarm(Engine& engine) {
  World& world = engine.world();
  economy_menu::Screen screen = economy_menu::Make(engine, "MameFarm", "まめ畑", kGrass);
  PlaySceneMusic(engine, music::kFarm);
  Transform* root = screen.root;
  // Lives on an object of its own outside the canvas, so hiding parts of the screen does not
  // switch it off.
  auto* farm = world.Create("MameFarm")->AddComponent<mbMameFarm>();

  // Beans owned, top right.
  Picture(world, "BeanIcon", root, RectDef::At({1, 1}, {-370, -72}, {70, 70}), kBean);
  farm->m_text_nowMame = ui::CreateText(world, "NowMame", root, RectDef::At({1, 1}, {-60, -62}, {280, 90}), "", 60,
                                        style::kBrown, TextAlign::MiddleLeft);
  farm->m_text_nowMame->shrinkToFit = true;  // up to 2,147,483,647

  farm->m_text_farmInfo =
      ui::CreateText(world, "FarmInfo", root, RectDef::At(kCenter, {0, 300}, {1200, 100}), "", 64, style::kOrange);

  // The field: its two looks, and the beans growing on it.
  RectTransform* field = ui::CreateRect(world, "Field", root, RectDef::At(kCenter, {0, 30}, {1260, 440}));
  // Both looks fill the same field rectangle and are handed over as objects, so one can be shown
  // in place of the other.
  farm->m_saibaimachiBG = &Picture(world, "SaibaimachiBG", field, RectDef::Stretch(), kSoil)->gameObject();
  Image* growing = Picture(world, "SaibaichuuBG", field, RectDef::Stretch(), kSprouts);
  farm->m_saibaichuuBG = &growing->gameObject();
  for (int i = 0; i < 6; ++i) {
    // Centres the row on the field: i = 0 gives (0 - 2.5) * 180 = -450 and i = 5 gives 450. With
    // pictures 130 wide, a step of 180 leaves gaps of 50. The 2.5 is half of the last index, so it
    // has to change along with the number of beans.
    const float x = (static_cast<float>(i) - 2.5f) * 180;
    // The order in the list is left to right, Mame_1 to Mame_6. The beans are children of the
    // field and not of either background, so switching a background does not hide them.
    farm->m_mameImgs.push_back(
        &Picture(world, "Mame_" + std::to_string(i + 1), field, RectDef::At(kCenter, {x, -10}, {130, 130}), kBean)
             ->gameObject());
  }
  // The time left shows with the growing crop only, on a panel of its own under the field.
  Image* clock = Picture(world, "RemainingTimeBox", &growing->transform(),
                         RectDef::At({0.5f, 0}, {0, -128}, {540, 108}), kTimerPanel);
  Picture(world, "Clock", &clock->transform(), RectDef::At({0, 0.5f}, {36, 3}, {64, 64}), kClock);
  ui::CreateText(world, "RemainingTimeCaption", &clock->transform(), RectDef::At({0, 0.5f}, {112, 3}, {150, 80}),
                 "のこり", 40, style::kInk, TextAlign::MiddleLeft);
  // "15:00" is a starting text that matches the 15 minutes named in the planting dialog; the
  // component writes the real time over it.
  farm->m_text_remainingTime = ui::CreateText(world, "RemainingTime", &clock->transform(),
                                              RectDef::At({1, 0.5f}, {-40, 3}, {240, 90}), "15:00", 60,
                                              style::kBrown, TextAlign::MiddleRight);

  // Planting: the button opens the dialog, whose confirm control plants.
  Button* show = economy_menu::ActionButton(engine, "ShowMameDialog", root, RectDef::At({0.5f, 0}, {0, 70}, {620, 140}),
                                            "豆を植える（500こ）", 46);
  // The component gets the button as well, while the listener that opens the dialog is added
  // further down, once the dialog exists.
  farm->m_showMameDialog = show;
  GameObject* dialog = nullptr;
  // Dialog fills the pointer `dialog` by reference, so this call has to come before dialogRef is
  // taken from it.
  Transform* d = Dialog(world, "PlantDialog", root, {1000, 520}, dialog);
  // The 500, the 15 minutes and the 600 to 1100 are plain text, like the 500 on the button above.
  // Nothing here reads them from mbMameFarm, so a change to the farm's numbers must be repeated in
  // both places.
  ui::CreateText(world, "Message", d, RectDef::At(kCenter, {0, 100}, {900, 220}),
                 "豆を500こ植えますか？\n15分で 600〜1100こに ふえるよ！", 48, style::kInk);
  Ref<mbMameFarm> f = farm;
  Ref<GameObject> dialogRef = dialog;
  Button* plant = economy_menu::ActionButton(engine, "PlantButton", d, RectDef::At(kCenter, {-220, -140}, {360, 130}),
                                             "植える", 48);
  // Starts the planting first, then closes the dialog without looking at any outcome. The Refs are
  // captured by value because the local pointers end with BuildFarm, long before a press.
  plant->onClick.AddListener([f, dialogRef] {
    if (f) f->StartCounter();
    if (dialogRef) dialogRef->SetActive(false);
  });
  Button* cancel = economy_menu::ActionButton(engine, "CancelButton", d, RectDef::At(kCenter, {220, -140}, {360, 130}),
                                              "やめる", 48);
  // Cancelling hides the dialog and keeps it, so the show button can open the same one again.
  cancel->onClick.AddListener([dialogRef] {
    if (dialogRef) dialogRef->SetActive(false);
  });
  show->onClick.AddListener([dialogRef] {
    if (dialogRef) dialogRef->SetActive(true);
  });
  // Back is tied to the cancel button and not to the confirm button, so leaving this way does not
  // plant.
  if (dialog) AddBackAction(*dialog, BackAction::kDialog, cancel);

  // The harvest notice, until its button closes it.
  GameObject* complete = nullptr;
  Transform* c = Dialog(world, "Complete", root, {1000, 560}, complete);
  ui::CreateText(world, "Title", c, RectDef::At(kCenter, {0, 170}, {900, 110}), "しゅうかく！", 84, style::kOrange);
  Picture(world, "BeanIcon", c, RectDef::At(kCenter, {-260, 20}, {110, 110}), kBean);
  farm->m_text_completeGetMame =
      ui::CreateText(world, "CompleteGetMame", c, RectDef::At(kCenter, {-70, 20}, {240, 110}), "", 88, style::kBrown);
  ui::CreateText(world, "Unit", c, RectDef::At(kCenter, {220, 20}, {340, 110}), "こ ゲット！", 48, style::kInk);
  // Left active inside the hidden notice; the component holds it separately, so it can be switched
  // without touching the harvest text.
  farm->m_purseFullNotice = &ui::CreateText(world, "PurseFull", c, RectDef::At(kCenter, {0, -72}, {900, 56}),
                                            kPurseFullText, 34, kAlert)
                                 ->gameObject();
  Ref<GameObject> completeRef = complete;
  Button* ok = economy_menu::ActionButton(engine, "CompleteOK", c, RectDef::At(kCenter, {0, -170}, {320, 120}), "OK", 52);
  // Hides and does not destroy, since m_complete points at this same object for the next harvest.
  ok->onClick.AddListener([completeRef] {
    if (completeRef) completeRef->SetActive(false);
  });
  if (complete) AddBackAction(*complete, BackAction::kDialog, ok);
  farm->m_complete = complete;
}

}  // namespace

void RegisterMameFarm(Engine& engine) { engine.scenes().Register(kMameFarmScene, BuildFarm); }

}  // namespace mamori

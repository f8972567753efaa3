/*
 * Supplies the common frame of the bean economy's screens: Make puts a title and a way back on a
 * fresh menu and returns its parts, and ActionButton adds styled buttons to it.
 */
#include "content/EconomyMenu.h"

#include "content/UiStyle.h"
#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIFactory.h"
#include "presentation/BackAction.h"
#include "progress/mbSceneMover.h"

namespace mamori::economy_menu {

Screen Make(Engine& engine, const std::string& name, const std::string& title, Color background) {
  const Menu menu = MakeMenu(engine, name.c_str(), background);
  World& world = engine.world();
  ui::CreateText(world, "Title", menu.root, RectDef::At({0.5f, 1}, {0, -70}, {1000, 110}), title, 80, style::kBrown);
  // Named after the scene it opens, as the scene mover expects.
  Button* back = ui::CreateButton(world, mbSceneMover::kStageSelectScene, menu.root,
                                  RectDef::At({0, 1}, {190, -70}, {300, 110}), "もどる", 48);
  // The return path is wired twice to the same button: a click opens the scene through the menu's
  // mover, and the back action is given this button too, so both ways out stay in step.
  style::Dress(*back);
  OpenSceneOnClick(*back, menu.mover, true);
  AddBackAction(back->gameObject(), BackAction::kScreen, back);
  return menu;
}

// No click handler is attached here; the caller adds its own to the returned button.
Button* ActionButton(Engine& engine, const std::string& name, Transform* parent, const RectDef& def,
                     const std::string& label, float fontSize) {
  Button* button = ui::CreateButton(engine.world(), name, parent, def, label, fontSize);
  style::Dress(*button);
  return button;
}

}  // namespace mamori::economy_menu

#pragma once
// What the bean economy's screens share: camera, a canvas in the 16:9 frame,
// a scene mover, the title and the way back to the stage select (a button
// named "01_SelectLevel"). Used by the level-up room and farm builders.
#include <string>

#include "content/MenuParts.h"
#include "platform/render/Color.h"

namespace mamori {

namespace economy_menu {

// The menu's parts, with the title and the way back already on its canvas.
using Screen = Menu;

// `name` names the canvas ("Canvas_" + name).
Screen Make(Engine& engine, const std::string& name, const std::string& title, Color background);

// The orange button with its label, calling `onClick`.
Button* ActionButton(Engine& engine, const std::string& name, Transform* parent, const RectDef& def,
                     const std::string& label, float fontSize = 44);

}  // namespace economy_menu
}  // namespace mamori

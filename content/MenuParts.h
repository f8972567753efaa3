#pragma once
// What every menu scene is made of: the camera, a canvas in the 16:9 frame
// with its background, a scene mover, buttons named after the scene they
// open, and the button that opens the settings panel. For the scene builders.
#include <string>

#include "platform/render/Color.h"
#include "platform/ui/UIFactory.h"

namespace mamori {

class Button;
class Canvas;
class Engine;
class Transform;
class mbSceneMover;

struct Menu {
  Canvas* canvas;
  Transform* root;
  mbSceneMover* mover;
};

// The main camera that keeps the 16:9 frame (bars around it, its own
// background in it) and a canvas named `canvasName` in that frame.
struct FramedCanvas {
  Canvas* canvas;
  Transform* root;
};
FramedCanvas MakeFramedCanvas(Engine& engine, const std::string& canvasName, Color background);

// A framed canvas named "Canvas_<name>" with a background of that colour and a scene mover.
Menu MakeMenu(Engine& engine, const char* name, Color background);

// A button named after `scene`, which it opens through the scene mover's
// entry point that takes the button's own object.
Button* SceneButton(World& world, Transform* parent, const std::string& scene, const std::string& label,
                    const RectDef& def, mbSceneMover* mover, bool fullScreen);
// Hooks `button` to the mover the same way (for buttons built otherwise).
void OpenSceneOnClick(Button& button, mbSceneMover* mover, bool fullScreen);

// A round gear button that shows the settings panel, made hidden under `root`.
Button* SettingsButton(Engine& engine, Transform* root, const RectDef& def);

}  // namespace mamori

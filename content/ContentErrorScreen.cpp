/*
 * Builds a plain screen that shows a heading with an error message under it, and a button wired to
 * a scene mover that leads to the stage select.
 */
#include "content/ContentErrorScreen.h"

#include "content/MenuParts.h"
#include "platform/core/Engine.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIFactory.h"
#include "progress/mbSceneMover.h"

namespace mamori {

void BuildContentErrorScreen(Engine& engine, const std::string& canvasName, const std::string& heading,
                             const std::string& message) {
  World& world = engine.world();
  const FramedCanvas screen = MakeFramedCanvas(engine, canvasName, Color::Black());
  ui::CreateImage(world, "Back", screen.root, RectDef::Stretch(), Color::Hex(0x30303A));
  Text* text = ui::CreateText(world, "Message", screen.root, RectDef::At({0.5f, 0.5f}, {0, 120}, {1720, 640}),
                              heading + "\n" + message, 36, Color::White());
  // Messages carry file and field names and can be long, so lines break at the 1720-wide box.
  text->wrap = true;
  // Created before the button, which needs the mover passed in.
  mbSceneMover* mover = world.Create("SceneMover")->AddComponent<mbSceneMover>();
  SceneButton(world, screen.root, mbSceneMover::kStageSelectScene, "ステージ選択へ",
              RectDef::At({0.5f, 0}, {0, 160}, {520, 150}), mover, true);
}

}  // namespace mamori

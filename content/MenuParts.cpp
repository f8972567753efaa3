/*
 * Assembles menu scenes in layers: MakeFramedCanvas gives the camera and canvas, MakeMenu adds a
 * backdrop and a scene mover, and the button helpers hang their buttons under the root that comes
 * back. A scene button carries its destination in its object's name, which the mover receives
 * through the button's own object. The listeners hold Ref handles, so a press after a target has
 * gone does nothing.
 */
#include "content/MenuParts.h"

#include "content/OptionPanel.h"
#include "content/TapEffectTemplate.h"
#include "content/UiStyle.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "presentation/mbAspectCamera.h"
#include "presentation/mbAspectCameraCanvas.h"
#include "progress/mbSceneMover.h"

namespace mamori {

FramedCanvas MakeFramedCanvas(Engine& engine, const std::string& canvasName, Color background) {
  World& world = engine.world();
  GameObject* camera = world.Create("Main Camera");
  camera->SetTag("MainCamera");
  camera->transform().SetLocalPosition({0, 10, 0});
  // From ten units up, a quarter turn about x points the camera straight down at the x-z plane.
  camera->transform().SetLocalEulerAngles({90, 0, 0});
  Camera* cam = camera->AddComponent<Camera>();
  cam->backgroundColor = background;
  // Clears the one bit of the tap-effect layer and keeps the others, so this camera does not draw
  // the taps.
  cam->cullingMask = ~(1u << kTapEffectLayer);
  camera->AddComponent<mbAspectCamera>();
  Canvas* canvas = ui::CreateCanvas(world, canvasName);
  canvas->gameObject().AddComponent<mbAspectCameraCanvas>();
  return {canvas, &canvas->transform()};
}

Menu MakeMenu(Engine& engine, const char* name, Color background) {
  World& world = engine.world();
  const FramedCanvas framed = MakeFramedCanvas(engine, std::string("Canvas_") + name, background);
  // Made first under the root so that later widgets draw over it, and deaf to presses.
  ui::CreateImage(world, "Back", framed.root, RectDef::Stretch(), background)->raycastTarget = false;
  mbSceneMover* mover = world.Create("SceneMover")->AddComponent<mbSceneMover>();
  return {framed.canvas, framed.root, mover};
}

void OpenSceneOnClick(Button& button, mbSceneMover* mover, bool fullScreen) {
  Ref<mbSceneMover> m = mover;
  Ref<GameObject> self = &button.gameObject();
  button.onClick.AddListener([m, self, fullScreen] {
    if (!m || !self) return;
    // Renaming the button's object changes where it leads, whichever of the two routes is taken.
    if (fullScreen)
      m->LoadingSceneFromAttachGameObjectName(self.Get());
    else
      m->LoadingSceneNotFullScreenFromAttachGameObjectName(self.Get());
  });
}

Button* SceneButton(World& world, Transform* parent, const std::string& scene, const std::string& label,
                    const RectDef& def, mbSceneMover* mover, bool fullScreen) {
  // The scene string becomes the object's name and only the label is seen, so a translated label
  // is harmless.
  Button* button = ui::CreateButton(world, scene, parent, def, label, 48);
  style::Dress(*button);
  OpenSceneOnClick(*button, mover, fullScreen);
  return button;
}

Button* SettingsButton(Engine& engine, Transform* root, const RectDef& def) {
  // If no panel comes back, the gear is still built and its press does nothing.
  GameObject* panel = engine.Instantiate(kOptionPanelTemplate, root);
  if (panel) panel->SetActive(false);
  Button* button = ui::CreateButton(engine.world(), "Settings", root, def);
  button->GetComponent<Image>()->sprite = Sprite{style::kGear};
  Ref<GameObject> target = panel;
  button->onClick.AddListener([target] {
    if (GameObject* p = target.Get()) {
      // The panel was made before the gear and whatever the scene adds later, so it must move to
      // the end to cover them.
      p->transform().SetAsLastSibling();
      p->SetActive(true);
    }
  });
  return button;
}

}  // namespace mamori

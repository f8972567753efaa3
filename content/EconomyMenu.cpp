#include "content/EconomyMenu.h"

#include "content/TapEffectTemplate.h"
#include "content/UiStyle.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIFactory.h"
#include "presentation/mbAspectCamera.h"
#include "presentation/mbAspectCameraCanvas.h"
#include "progress/mbSceneMover.h"

namespace mamori::economy_menu {

Screen Make(Engine& engine, const std::string& name, const std::string& title, Color background) {
  World& world = engine.world();
  GameObject* camera = world.Create("Main Camera");
  camera->SetTag("MainCamera");
  camera->transform().SetLocalPosition({0, 10, 0});
  camera->transform().SetLocalEulerAngles({90, 0, 0});
  Camera* cam = camera->AddComponent<Camera>();
  cam->backgroundColor = background;
  cam->cullingMask = ~(1u << kTapEffectLayer);
  camera->AddComponent<mbAspectCamera>();
  Canvas* canvas = ui::CreateCanvas(world, "Canvas_" + name);
  canvas->gameObject().AddComponent<mbAspectCameraCanvas>();
  Transform* root = &canvas->transform();
  ui::CreateImage(world, "Back", root, RectDef::Stretch(), background)->raycastTarget = false;
  mbSceneMover* mover = world.Create("SceneMover")->AddComponent<mbSceneMover>();
  ui::CreateText(world, "Title", root, RectDef::At({0.5f, 1}, {0, -70}, {1000, 110}), title, 80, style::kBrown);

  // Named after the scene it opens, as the scene mover expects.
  Button* back = ui::CreateButton(world, mbSceneMover::kStageSelectScene, root,
                                  RectDef::At({0, 1}, {190, -70}, {300, 110}), "もどる", 48);
  style::Dress(*back);
  Ref<mbSceneMover> m = mover;
  Ref<GameObject> self = &back->gameObject();
  back->onClick.AddListener([m, self] {
    if (m && self) m->LoadingSceneFromAttachGameObjectName(self.Get());
  });
  return {canvas, root, mover};
}

Button* ActionButton(Engine& engine, const std::string& name, Transform* parent, const RectDef& def,
                     const std::string& label, float fontSize) {
  Button* button = ui::CreateButton(engine.world(), name, parent, def, label, fontSize);
  style::Dress(*button);
  return button;
}

}  // namespace mamori::economy_menu

#include "content/MenuScenes.h"

#include "content/DebugScene.h"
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
#include "presentation/mbTapEffect.h"
#include "progress/mbGameManager.h"
#include "progress/mbSceneMover.h"
#include "progress/save.h"

namespace mamori {
namespace {

constexpr glm::vec2 kCenter{0.5f, 0.5f};

// Camera, canvas in its 16:9 frame and a scene mover: what every menu has.
struct Menu {
  Canvas* canvas;
  Transform* root;
  mbSceneMover* mover;
};

Menu MakeMenu(Engine& engine, const char* name, Color background) {
  World& world = engine.world();
  GameObject* camera = world.Create("Main Camera");
  camera->SetTag("MainCamera");
  camera->transform().SetLocalPosition({0, 10, 0});
  camera->transform().SetLocalEulerAngles({90, 0, 0});
  Camera* cam = camera->AddComponent<Camera>();
  cam->backgroundColor = background;
  cam->cullingMask = ~(1u << kTapEffectLayer);
  camera->AddComponent<mbAspectCamera>();
  Canvas* canvas = ui::CreateCanvas(world, std::string("Canvas_") + name);
  canvas->gameObject().AddComponent<mbAspectCameraCanvas>();
  ui::CreateImage(world, "Back", &canvas->transform(), RectDef::Stretch(), background)->raycastTarget = false;
  mbSceneMover* mover = world.Create("SceneMover")->AddComponent<mbSceneMover>();
  return {canvas, &canvas->transform(), mover};
}

// A button named after the scene it opens, as the scene mover expects.
Button* SceneButton(World& world, Transform* parent, const std::string& scene, const std::string& label,
                    const RectDef& def, mbSceneMover* mover, bool fullScreen) {
  Button* button = ui::CreateButton(world, scene, parent, def, label, 48);
  style::Dress(*button);
  Ref<mbSceneMover> m = mover;
  Ref<GameObject> self = &button->gameObject();
  button->onClick.AddListener([m, self, fullScreen] {
    if (!m || !self) return;
    if (fullScreen)
      m->LoadingSceneFromAttachGameObjectName(self.Get());
    else
      m->LoadingSceneNotFullScreenFromAttachGameObjectName(self.Get());
  });
  return button;
}

void BuildTitle(Engine& engine) {
  World& world = engine.world();
  GameObject* manager = world.Create("GameManager");
  manager->AddComponent<mbGameManager>();
  // Kept across loads with the manager: every scene answers taps with a burst.
  manager->AddComponent<mbTapEffect>()->m_parCamera_Inspector = kTapEffectCameraPath;
  Menu menu = MakeMenu(engine, "Title", style::kSky);
  ui::CreateText(world, "Title", menu.root, RectDef::At(kCenter, {0, 180}, {1400, 260}), "まもり", 220, style::kOrange);
  ui::CreateText(world, "Sub", menu.root, RectDef::At(kCenter, {0, 30}, {1400, 80}), "〜みんなで町をまもろう〜", 56,
                 style::kBrown);
  SceneButton(world, menu.root, "01_SelectLevel", "スタート", RectDef::At(kCenter, {0, -200}, {520, 170}), menu.mover,
              true);
  AddDebugEntry(engine, menu.root);
}

void BuildSelectLevel(Engine& engine, const std::vector<std::string>& stages) {
  World& world = engine.world();
  Menu menu = MakeMenu(engine, "SelectLevel", style::kSky);
  ui::CreateText(world, "Title", menu.root, RectDef::At({0.5f, 1}, {0, -110}, {1200, 140}), "ステージ選択", 96,
                 style::kBrown);
  ui::CreateText(world, "Beans", menu.root, RectDef::At({1, 1}, {-250, -110}, {420, 80}),
                 "豆 " + std::to_string(save::Load_MameNum()), 52, style::kInk);
  for (size_t i = 0; i < stages.size(); ++i) {
    const std::string& stage = stages[i];
    const bool unlocked = i == 0 || save::Load_UnLockFlag(stage);
    const bool cleared = save::Load_ClearFlag(stage);
    std::string label = "ステージ " + std::to_string(i + 1);
    if (cleared) label += std::string("  ") + ClearRankLetter(save::Load_ClearRank(stage));
    const float x = -520.0f + static_cast<float>(i % 3) * 520.0f;
    const float y = 120.0f - static_cast<float>(i / 3) * 220.0f;
    Button* button = SceneButton(world, menu.root, stage, label, RectDef::At(kCenter, {x, y}, {460, 170}), menu.mover,
                                 true);
    button->SetInteractable(unlocked);
  }
}

void BuildGameOver(Engine& engine) {
  World& world = engine.world();
  Menu menu = MakeMenu(engine, "GameOver", Color::Hex(0x2A2A3A));
  ui::CreateText(world, "Title", menu.root, RectDef::At(kCenter, {0, 200}, {1400, 220}), "ゲームオーバー", 160,
                 Color::Hex(0xFF6A6A));
  ui::CreateText(world, "Sub", menu.root, RectDef::At(kCenter, {0, 40}, {1400, 80}), "町が突破されてしまった…", 52,
                 Color::White());
  Button* retry = ui::CreateButton(world, "Retry", menu.root, RectDef::At(kCenter, {-300, -200}, {480, 170}),
                                   "リトライ", 56);
  style::Dress(*retry);
  Ref<mbSceneMover> mover = menu.mover;
  retry->onClick.AddListener([mover] {
    if (mover) mover->Retry();
  });
  SceneButton(world, menu.root, "01_SelectLevel", "ステージ選択へ", RectDef::At(kCenter, {300, -200}, {480, 170}),
              menu.mover, false);
}

}  // namespace

void RegisterMenuScenes(Engine& engine, std::vector<std::string> stageNames) {
  engine.scenes().Register(kTitleScene, BuildTitle);
  engine.scenes().Register("01_SelectLevel",
                           [stages = std::move(stageNames)](Engine& e) { BuildSelectLevel(e, stages); });
  engine.scenes().Register("09_GameOver", BuildGameOver);
}

}  // namespace mamori

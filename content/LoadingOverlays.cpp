/*
 * Builds two loading canvases from plain colours and text, with no sprite of their own, and
 * registers each under a fixed path. Both share one sorting order and put a stretched image behind
 * their content to catch presses; they differ in whether the scene stays visible and whether
 * progress is shown.
 */
#include "content/LoadingOverlays.h"

#include "content/UiStyle.h"
#include "platform/core/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIFactory.h"

namespace mamori {
namespace {

// Above every screen of the game, and taking every press while it shows.
constexpr int kOverlayOrder = 1000;

// The opaque back hides the scene and also takes the presses, so no separate blocker is needed
// here.
GameObject* BuildFullScreen(Engine& engine, Transform* parent) {
  World& world = engine.world();
  Canvas* canvas = ui::CreateCanvas(world, "Canvas_Loading", kOverlayOrder, parent);
  Transform* root = &canvas->transform();
  ui::CreateImage(world, "Back", root, RectDef::Stretch(), Color::Hex(0x1E2A38));
  ui::CreateText(world, "NowLoading", root, RectDef::At({0.5f, 0.5f}, {0, 80}, {1200, 120}), "読み込み中…", 72,
                 Color::White());
  // Starts at 0 and serves only as a display: with interaction off, the player cannot drag the
  // progress.
  Slider* slider = ui::CreateSlider(world, "LoadingBar", root, RectDef::At({0.5f, 0.5f}, {0, -60}, {1000, 48}), 0);
  slider->SetInteractable(false);
  return &canvas->gameObject();
}

GameObject* BuildSmall(Engine& engine, Transform* parent) {
  World& world = engine.world();
  Canvas* canvas = ui::CreateCanvas(world, "Canvas_Loading_NotFullScreen", kOverlayOrder, parent);
  // A clear sheet that keeps presses from the scene being left.
  ui::CreateImage(world, "Blocker", &canvas->transform(), RectDef::Stretch(), Color::Clear());
  // Only the box is tinted, at 70% black, so the scene stays visible around it. It ignores presses
  // because the blocker already covers the whole area.
  Image* box = ui::CreateImage(world, "Box", &canvas->transform(), RectDef::At({1, 0}, {-230, 80}, {400, 100}),
                               Color{0, 0, 0, 0.7f});
  box->raycastTarget = false;
  ui::CreateText(world, "NowLoading", &box->transform(), RectDef::Stretch(), "読み込み中…", 44, Color::White());
  return &canvas->gameObject();
}

}  // namespace

void RegisterLoadingOverlays(Engine& engine) {
  // Requests find the overlays by these exact strings, so a renamed path must change wherever it
  // is used.
  engine.resources().Register("UI/Canvas_Loading", BuildFullScreen);
  engine.resources().Register("UI/Canvas_Loading_NotFullScreen", BuildSmall);
}

}  // namespace mamori

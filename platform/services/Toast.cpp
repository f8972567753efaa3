/*
 * Builds the notice as a canvas of its own with a box and a label, and attaches a component that
 * ages it, fades both parts and destroys the whole object when time is up.
 */
#include "platform/services/Toast.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIFactory.h"

namespace mamori {
namespace {

constexpr float kFadeSeconds = 0.5f;

// Counts real time, so a paused game still lets its toasts go.
class ToastLife : public Component {
 public:
  float seconds = 4;
  Ref<Image> box;
  Ref<Text> label;

  void Update() override {
    age_ += engine().time().unscaledDeltaTime();
    // Full until the last half second, then falling evenly: of 4 seconds, 3.5 gives 1, 3.75 gives
    // 0.5 and 4 gives 0.
    const float alpha = std::clamp((seconds - age_) / kFadeSeconds, 0.0f, 1.0f);
    // The factor matches the alpha the box is created with; change both together or the box jumps
    // on its first update.
    if (Image* b = box.Get()) b->color.a = 0.85f * alpha;
    if (Text* t = label.Get()) t->color.a = alpha;
    if (age_ >= seconds) world().Destroy(&gameObject());
  }

 private:
  float age_ = 0;
};

}  // namespace

GameObject* ShowToast(Engine& engine, const std::string& text, float seconds) {
  World& world = engine.world();
  // The canvas below takes the same name, which is how the next call finds this toast.
  if (GameObject* old = world.Find(kToastName)) world.Destroy(old);
  Canvas* canvas = ui::CreateCanvas(world, kToastName, 3000);
  world.DontDestroyOnLoad(&canvas->gameObject());
  Image* box = ui::CreateImage(world, "Box", &canvas->transform(), RectDef::At({0.5f, 0}, {0, 60}, {1500, 150}),
                               Color{0.1f, 0.1f, 0.14f, 0.85f});
  box->raycastTarget = false;  // a notice never takes a touch
  Text* label = ui::CreateText(world, "Text", &box->transform(), RectDef::Stretch(24), text, 34, Color::White());
  auto* life = canvas->gameObject().AddComponent<ToastLife>();
  life->seconds = seconds;
  life->box = box;
  life->label = label;
  return &canvas->gameObject();
}

}  // namespace mamori

// Pointer routing over a busy battle screen: 300 UI elements (images,
// texts, buttons) on a canvas over a camera canvas, and a scroll view of 60
// stage buttons. A press hit-tests every canvas; a held pointer does again
// each frame (to show the pressed state), so this must stay far below 1 ms.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/input/Pointer.h"
#include "platform/render/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIFactory.h"

namespace {

using namespace mamori;

constexpr int kUiElements = 300;
constexpr int kStages = 60;

struct Screenful {
  Engine engine{EngineConfig{.seed = 3, .logEcho = false}};
  Pointer& pointer = engine.Service<Pointer>();
  ScrollRect* list = nullptr;

  Screenful() {
    World& w = engine.world();
    Canvas* hud = ui::CreateCanvas(w, "Canvas_InGameMain(Clone)", 10);
    for (int i = 0; i < kUiElements; ++i) {
      RectDef def = RectDef::At({0.5f, 0.5f}, {static_cast<float>(i % 20) * 90 - 900, static_cast<float>(i / 20) * 60 - 450},
                                {80, 50});
      if (i % 3 == 0)
        ui::CreateButton(w, "button", &hud->transform(), def, "強化");
      else if (i % 3 == 1)
        ui::CreateImage(w, "icon", &hud->transform(), def);
      else
        ui::CreateText(w, "label", &hud->transform(), def, "人脈 " + std::to_string(i));
    }
    Canvas* select = ui::CreateCanvas(w, "Canvas_Select", 0);
    list = ui::CreateScrollView(w, "Stages", &select->transform(), RectDef::Stretch(100), {1720, 120.0f * kStages});
    for (int i = 0; i < kStages; ++i)
      ui::CreateButton(w, "Stage_" + std::to_string(i + 1), list->content.Get(),
                       RectDef::At({0, 1}, {0, -120.0f * i}, {1720, 110}), "ステージ");
    engine.Tick(1.0 / 60);
  }
};

void BM_RaycastThroughTheBattleScreen(benchmark::State& state) {
  Screenful s;
  EventSystem& events = s.engine.Service<EventSystem>();
  float x = 0;
  for (auto _ : state) {
    x = x > 1900 ? 0 : x + 37;
    benchmark::DoNotOptimize(events.Raycast({x, 540}));
  }
}
BENCHMARK(BM_RaycastThroughTheBattleScreen)->Unit(benchmark::kMicrosecond);

// One whole frame while a finger drags the stage list.
void BM_FrameDraggingTheStageList(benchmark::State& state) {
  Screenful s;
  s.pointer.BeginFrame();
  s.pointer.Press({960, 900});
  s.engine.Tick(1.0 / 60);
  float y = 900, dy = -7;
  for (auto _ : state) {
    y += dy;
    if (y < 200 || y > 900) dy = -dy;
    s.pointer.BeginFrame();
    s.pointer.Move({960, y});
    s.engine.Tick(1.0 / 60);
  }
  state.counters["scroll"] = s.list->verticalNormalizedPosition();
}
BENCHMARK(BM_FrameDraggingTheStageList)->Unit(benchmark::kMicrosecond);

// A screen resize lays out every rectangle again.
void BM_RelayoutOnResize(benchmark::State& state) {
  Screenful s;
  Screen& screen = s.engine.Service<Screen>();
  bool wide = false;
  for (auto _ : state) {
    wide = !wide;
    screen.width = wide ? 2400 : 1920;
    s.engine.Tick(1.0 / 60);
  }
}
BENCHMARK(BM_RelayoutOnResize)->Unit(benchmark::kMicrosecond);

}  // namespace

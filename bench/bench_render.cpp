// Building one frame's draw list for a busy battle: 2,000 sprites on the
// field (enemies, friends, shots, decorations) under one camera, and a
// battle screen of 300 UI elements (images and texts). The budget is 1 ms.
// Also counts heap allocations per build: a steady scene should make none.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/CountingAllocator.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Screen.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextMesh.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace {

using namespace mamori;

// Measures RenderSystem::Build on a scene that Battle sets up once per benchmark, outside the
// timed loop. The scene always holds the camera and the sprites, and the Ui value picks either a
// canvas or world-space labels on top. Each benchmark reads the global allocation counter after
// setup, runs its builds, and passes the difference to Report, which turns it into a per-build
// figure.
constexpr int kSprites = 2000;
constexpr int kUiElements = 300;

enum class Ui { Canvas, WorldText };

struct Battle {
  Engine engine{EngineConfig{.seed = 3, .logEcho = false}};
  // Bound from engine, so it must stay declared after it: members are initialised in declaration
  // order.
  RenderSystem& rs = engine.Service<RenderSystem>();
  // Non-owning pointers to the sprites' transforms only; UI elements and labels are never added,
  // so Walk leaves them still.
  std::vector<Transform*> walkers;

  explicit Battle(Ui ui) {
    GameObject* cam = engine.world().Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->transform().SetLocalPosition({0, 20, 0});
    // Turned 90 degrees about x to face the field, which lies in the plane y = 0 with the camera
    // 20 above it.
    cam->transform().SetLocalEulerAngles({90, 0, 0});
    cam->AddComponent<Camera>()->orthographicSize = 12;

    Random& rnd = engine.random();
    for (int i = 0; i < kSprites; ++i) {
      GameObject* go = engine.world().Create("unit");
      go->transform().SetLocalPosition({rnd.Range(-22.0f, 22.0f), 0, rnd.Range(-12.0f, 12.0f)});
      auto* sr = go->AddComponent<SpriteRenderer>();
      // Twelve pictures shared by all the sprites, with neighbours in creation order using
      // different ones.
      sr->sprite.image = "content/art/enemy/enemy_" + std::to_string(i % 12) + ".svg";
      sr->sprite.pivot = {0.5f, 0};
      sr->flipX = i % 2 == 0;
      // One sprite in ten, 200 in all, gets the higher order, so the sort has to handle order as
      // well as position.
      sr->sortingOrder = i % 10 == 0 ? 1 : 0;
      walkers.push_back(&go->transform());
    }

    if (ui == Ui::Canvas) {
      GameObject* root = engine.world().Create<RectTransform>("Canvas_InGameMain(Clone)");
      root->AddComponent<Canvas>();
      for (int i = 0; i < kUiElements; ++i) {
        GameObject* go = engine.world().Create<RectTransform>("ui", &root->transform());
        // The cast holds because the object was created with RectTransform as its transform type.
        auto* rt = static_cast<RectTransform*>(&go->transform());
        // A grid of 20 columns and 15 rows; i / 20 is an integer division that gives the row.
        // Element 299 is column 19, row 14, at (810, 390). Steps of 90 by 60 leave gaps of 10
        // around the 80 by 50 elements.
        rt->SetAnchoredPosition({static_cast<float>(i % 20) * 90 - 900, static_cast<float>(i / 20) * 60 - 450});
        rt->SetSizeDelta({80, 50});
        if (i % 2 == 0) {
          go->AddComponent<Image>()->sprite.image = "content/art/ui/button_frame.svg";
        } else {
          auto* text = go->AddComponent<Text>();
          text->text = "人脈 " + std::to_string(i);
          text->fontSize = 28;
        }
      }
    } else {
      for (int i = 0; i < kUiElements; ++i) {
        GameObject* go = engine.world().Create("label");
        go->transform().SetLocalPosition({rnd.Range(-20.0f, 20.0f), 0, rnd.Range(-10.0f, 10.0f)});
        if (i % 2 == 0) {
          // Order 5 is above the 0 and 1 used by the field's sprites; no image is set on these.
          go->AddComponent<SpriteRenderer>()->sortingOrder = 5;
        } else {
          auto* tm = go->AddComponent<TextMesh>();
          tm->text = "ダメージ " + std::to_string(i);
          tm->sortingOrder = 5;
        }
      }
    }
    // These builds must come before a benchmark reads the allocation counter, or first-time buffer
    // growth would show up in allocs/build.
    rs.Build();
    rs.Build();  // both of the list's buffers warmed
  }

  void Walk(int frame) {
    // Even frames step forward and odd ones back, so sprites stay near their start however many
    // iterations run, yet every call changes every position.
    float step = (frame % 2 == 0) ? 0.01f : -0.01f;
    for (Transform* t : walkers) t->SetLocalPosition(t->localPosition() + glm::vec3(step, 0, step));
  }
};

// Call after the timed loop, when iterations() is the full count to divide by. The command count
// comes from the last list built.
void Report(benchmark::State& state, const Battle& b, long allocations) {
  state.counters["commands"] = static_cast<double>(b.rs.drawList().size());
  state.counters["allocs/build"] =
      benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
}

void BM_BuildDrawList_SpritesAndCanvas(benchmark::State& state) {
  Battle b(Ui::Canvas);
  long before = bench::g_allocations.load();
  for (auto _ : state) benchmark::DoNotOptimize(b.rs.Build().size());
  // The difference is worked out before Report's body runs, so allocations made while filling the
  // counters are left out.
  Report(state, b, bench::g_allocations.load() - before);
}
BENCHMARK(BM_BuildDrawList_SpritesAndCanvas)->Unit(benchmark::kMicrosecond);

// Every sprite moves each frame, as walking enemies do: world matrices are
// recomputed and the sort sees new depths. The moves are timed too.
void BM_BuildDrawList_SpritesAndCanvas_AllMoving(benchmark::State& state) {
  Battle b(Ui::Canvas);
  int frame = 0;
  long before = bench::g_allocations.load();
  for (auto _ : state) {
    // Walk runs inside the counted span too, so anything it allocated would appear in
    // allocs/build.
    b.Walk(frame++);
    benchmark::DoNotOptimize(b.rs.Build().size());
  }
  Report(state, b, bench::g_allocations.load() - before);
}
BENCHMARK(BM_BuildDrawList_SpritesAndCanvas_AllMoving)->Unit(benchmark::kMicrosecond);

// The same field with 300 world labels and quads instead of a canvas.
void BM_BuildDrawList_SpritesAndWorldText(benchmark::State& state) {
  Battle b(Ui::WorldText);
  long before = bench::g_allocations.load();
  for (auto _ : state) benchmark::DoNotOptimize(b.rs.Build().size());
  Report(state, b, bench::g_allocations.load() - before);
}
BENCHMARK(BM_BuildDrawList_SpritesAndWorldText)->Unit(benchmark::kMicrosecond);

}  // namespace

// Drawing a 1920x1080 frame of the Gallery scene: in the headless software
// surface, and in the real window (run under xvfb-run; skipped without a display).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

#include "bench/BenchSave.h"
#include "content/Content.h"
#include "platform/audio/AudioSystem.h"
#include "platform/backend/HeadlessBackend.h"
#include "platform/backend/WindowBackend.h"
#include "platform/core/Engine.h"
#include "platform/render/RenderSystem.h"

namespace mamori {
namespace {

// Times how long a backend takes to present one settled frame of the Gallery scene. Each benchmark
// builds the engine, then a backend on it, and Load runs the scene through that backend before
// timing starts. The timed loops never tick the engine, so simulation cost stays out of the
// figures.
struct GalleryEngine {
  Engine engine{EngineConfig{.seed = 1, .logEcho = false}};
  BenchSave tempSave{engine};
  GalleryEngine() {
    AudioSystem::UseDummyDriver();
    RegisterContent(engine);
  }
  ~GalleryEngine() {
    engine.world().DestroyAll();
  }
  void Load(Backend& backend) {
    backend.BeginFrame();
    engine.scenes().LoadNow("Gallery");
    // Thirty ticks of 1/60 s advance the scene by half a second before anything is measured.
    for (int i = 0; i < 30; ++i) {
      backend.BeginFrame();
      engine.Tick(1.0 / 60);
    }
  }
};

void BM_GalleryHeadless(benchmark::State& state) {
  GalleryEngine g;
  HeadlessBackend backend(g.engine, HeadlessDef{.width = 1920, .height = 1080});
  RenderSystem& render = g.engine.Service<RenderSystem>();
  g.Load(backend);
  backend.Present(render.drawList());  // art and text are cached after the first frame
  for (auto _ : state) backend.Present(render.drawList());
  state.counters["commands"] = static_cast<double>(render.drawList().size());
}
BENCHMARK(BM_GalleryHeadless)->Unit(benchmark::kMillisecond);

void BM_GalleryWindow(benchmark::State& state) {
  // Checked before the engine and window are built, so a run without a display ends here.
  if (!WindowBackend::DisplayPresent()) {
    state.SkipWithError("no display: run under xvfb-run -a");
    return;
  }
  GalleryEngine g;
  // With vsync on, presenting could wait for the display's refresh and the result would measure
  // that wait.
  WindowBackend window(g.engine, WindowDef{.width = 1920, .height = 1080, .vsync = false});
  RenderSystem& render = g.engine.Service<RenderSystem>();
  g.Load(window);
  window.Present(render.drawList());
  for (auto _ : state) {
    window.BeginFrame();
    window.Present(render.drawList());
  }
}
// Wall time, because time spent blocked or in other processes does not show in CPU time.
BENCHMARK(BM_GalleryWindow)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace mamori

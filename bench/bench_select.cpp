// Opening the stage select with its thirty-odd buttons, as a player does from
// the title: from the press of the start button (the load request) to the
// first frame whose draw list shows the list as the save has it. The save
// data's flush on the way (written safely to disk) is part of the wall time.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "bench/BenchSave.h"
#include "content/Content.h"
#include "platform/audio/AudioSystem.h"
#include "platform/backend/HeadlessBackend.h"
#include "platform/core/Engine.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/Button.h"
#include "progress/save.h"

namespace mamori {
namespace {

constexpr double kStep = 1.0 / 60;

struct SelectEngine {
  AudioSystem::SilentScope silent;  // before the engine: a picture has no sound
  Engine engine{EngineConfig{.seed = 1, .logEcho = false}};
  BenchSave tempSave{engine};
  explicit SelectEngine(int cleared) {
    RegisterContent(engine);
    for (int i = 1; i <= cleared; ++i) {
      const std::string stage = (i < 10 ? "Stage_0" : "Stage_") + std::to_string(i);
      save::Save_UnLockFlag(stage, true);
      save::Save_ClearFlag(stage, true);
      save::Save_ClearRank(stage, static_cast<ClearRank>(i % 5));
    }
    if (cleared < 30) save::Save_UnLockFlag((cleared + 1 < 10 ? "Stage_0" : "Stage_") + std::to_string(cleared + 1), true);
  }
  ~SelectEngine() {
    engine.world().DestroyAll();
  }
};

void BM_OpenStageSelect(benchmark::State& state) {
  SelectEngine s(static_cast<int>(state.range(0)));
  Engine& engine = s.engine;
  HeadlessBackend backend(engine, HeadlessDef{.width = 1920, .height = 1080});
  RenderSystem& render = engine.Service<RenderSystem>();
  int frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    backend.BeginFrame();
    engine.scenes().LoadNow(kFirstScene);
    engine.Tick(kStep);
    Button* start = engine.world().Find("01_SelectLevel")->GetComponent<Button>();
    state.ResumeTiming();

    start->onClick.Invoke();
    frames = 0;
    while (engine.scenes().ActiveSceneName() != "01_SelectLevel") {
      backend.BeginFrame();
      engine.Tick(kStep);
      ++frames;
    }
    // The buttons show the save on their first frame.
    backend.BeginFrame();
    engine.Tick(kStep);
    ++frames;
    benchmark::DoNotOptimize(render.drawList().size());
  }
  state.counters["frames"] = frames;
  state.counters["commands"] = static_cast<double>(render.drawList().size());
  state.counters["objects"] = static_cast<double>(engine.world().ObjectCount());
}
// A fresh save, and one with twelve clears (rank pictures and clear marks).
BENCHMARK(BM_OpenStageSelect)->Arg(0)->Arg(12)->Unit(benchmark::kMillisecond)->Iterations(20)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace
}  // namespace mamori

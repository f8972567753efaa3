// The level-up room paged through its six kinds: each page rebuilds the
// picture and its shadow (the cat's skeleton among them) and every label, and
// the frame after it draws. Per page, with the draw list built, and with the
// list drawn into pixels by the headless backend (text and pictures rasterised).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <optional>

#include "bench/BenchSave.h"
#include "content/Content.h"
#include "content/LevelUpRoomScene.h"
#include "economy/mbLevelUpPopUp.h"
#include "platform/audio/AudioSystem.h"
#include "platform/backend/ContentDir.h"
#include "platform/backend/HeadlessBackend.h"
#include "platform/core/Engine.h"
#include "platform/render/RenderSystem.h"

namespace mamori {
namespace {

struct Room {
  Engine engine{EngineConfig{.seed = 3, .logEcho = false}};
  BenchSave tempSave{engine};
  std::optional<HeadlessBackend> backend;  // when the pages are drawn into pixels
  mbLevelUpPopUp* popUp = nullptr;

  explicit Room(bool pixels) {
    AudioSystem::UseDummyDriver();
    RegisterContent(engine);
    engine.Service<RenderSystem>();
    if (pixels) {
      backend.emplace(engine, HeadlessDef{.width = 1280, .height = 720, .assets = {.contentDir = FindContentDir()}});
      backend->BeginFrame();
    }
    engine.scenes().LoadNow(kLevelUpRoomScene);
    engine.Tick(1.0 / 60);
    engine.Tick(1.0 / 60);
    popUp = engine.world().FindObjectOfType<mbLevelUpPopUp>();
  }
  ~Room() {
    engine.world().DestroyAll();
    backend.reset();
  }
};

void BM_LevelUpRoomPage(benchmark::State& state) {
  Room room(state.range(0) != 0);
  const bool page = state.range(1) != 0;
  if (!room.popUp) {
    state.SkipWithError("no level-up pop-up");
    return;
  }
  size_t commands = 0;
  for (auto _ : state) {
    if (page) room.popUp->ChangePage(0);
    if (room.backend) room.backend->BeginFrame();
    room.engine.Tick(1.0 / 60);
    commands = room.engine.Service<RenderSystem>().drawList().size();
    if (room.backend) room.backend->Present(room.engine.Service<RenderSystem>().drawList());
    benchmark::DoNotOptimize(commands);
  }
  state.counters["draw_commands"] = static_cast<double>(commands);
  state.counters["objects"] = static_cast<double>(room.engine.world().ObjectCount());
  state.SetLabel(room.backend ? "one page, drawn into 1280x720 pixels" : "one page, its draw list built");
}
// {pixels, page}: {1, 0} is the frame of a page that stays, for comparison.
BENCHMARK(BM_LevelUpRoomPage)->Args({0, 1})->Args({1, 1})->Args({1, 0})->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace mamori

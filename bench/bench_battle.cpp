// A battle frame with many walking enemies (navigation, gauges, flips, tag
// searches, the draw list), and a whole stage simulated headless.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>

#include "bench/BenchSave.h"
#include "app/AutoplayCommand.h"
#include "battle/mbEnemyBehaviour.h"
#include "battle/mbInGameManager.h"
#include "content/Content.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/render/RenderSystem.h"

namespace mamori {
namespace {

const char* kKinds[] = {"Enemy/Enemy_Slime", "Enemy/Enemy_Crow", "Enemy/Enemy_Oni", "Enemy/Enemy_Ghost"};

struct Battle {
  Engine engine{EngineConfig{.seed = 3, .logEcho = false}};
  mbInGameManager* manager = nullptr;
  BenchSave tempSave{engine};

  explicit Battle(const char* stage) {
    AudioSystem::UseDummyDriver();
    RegisterContent(engine);
    engine.Service<RenderSystem>();
    engine.scenes().LoadNow(stage);
    engine.Tick(1.0 / 60);
    manager = engine.world().Find("InGameManager")->GetComponent<mbInGameManager>();
    manager->m_life = 1 << 30;  // the battle must outlast the measurement
  }
  ~Battle() {
    engine.world().DestroyAll();
  }
  // Keeps `n` enemies on the field, new ones spread over the left of it.
  void TopUp(size_t n) {
    size_t have = engine.world().FindAllWithTag("Enemy").size();
    Random& random = engine.random();
    for (; have < n; ++have) {
      glm::vec3 at{random.Range(-10.5f, -3.0f), 0, random.Range(-5.5f, 5.5f)};
      GameObject* e = engine.Instantiate(kKinds[have % 4], at);
      if (auto* b = e ? e->GetComponent<mbEnemyBehaviour>() : nullptr) b->m_hp = 1e9f;
    }
  }
};

long PeakRssMb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss / 1024;
}

void BM_BattleFrame(benchmark::State& state) {
  const size_t n = static_cast<size_t>(state.range(0));
  Battle battle("Stage_03");
  battle.TopUp(n);
  for (int i = 0; i < 30; ++i) battle.engine.Tick(1.0 / 60);  // agents find their routes
  for (auto _ : state) {
    state.PauseTiming();
    battle.TopUp(n);
    state.ResumeTiming();
    battle.engine.Tick(1.0 / 60);
  }
  state.counters["enemies"] = static_cast<double>(battle.engine.world().FindAllWithTag("Enemy").size());
  state.counters["peak_rss_MB"] = static_cast<double>(PeakRssMb());
}
// A fixed number of frames, so every run measures the same stretch of battle.
BENCHMARK(BM_BattleFrame)->Arg(200)->Arg(1000)->Iterations(600)->Repetitions(3)->Unit(benchmark::kMicrosecond);

// The whole stage through the autoplay command, nothing placed: game seconds
// simulated per second of wall time.
void BM_WholeStageHeadless(benchmark::State& state) {
  // The process's one sound output stays open between runs, as it does in a
  // game that plays many stages: closing it waits for SDL's audio thread.
  AudioSystem::UseDummyDriver();
  Engine keeper(EngineConfig{.logEcho = false});
  keeper.Service<AudioSystem>().LoadClip("sounds/se_button.ogg");
  double gameSeconds = 0, wallSeconds = 0;
  for (auto _ : state) {
    std::ostringstream out, err;
    auto start = std::chrono::steady_clock::now();
    RunAutoplayCommand({"--stage", "Stage_01", "--bot", "none"}, out, err);
    wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    auto line = out.str();
    auto at = line.find("\"game_seconds\":");
    if (at != std::string::npos) gameSeconds += std::atof(line.c_str() + at + 15);
  }
  state.counters["x_realtime"] = wallSeconds > 0 ? gameSeconds / wallSeconds : 0;
}
BENCHMARK(BM_WholeStageHeadless)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace mamori

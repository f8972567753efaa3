// Loading the shipped content: every stage file read and checked, the enemy
// kinds, and a stage built into its scene (navigation mesh and walk checks included).
#include <benchmark/benchmark.h>

#include <filesystem>

#include "battle/StageData.h"
#include "content/BattleScene.h"
#include "content/Content.h"
#include "content/EnemyTemplates.h"
#include "platform/audio/AudioSystem.h"
#include "platform/backend/ContentDir.h"
#include "platform/core/DataReader.h"
#include "platform/core/Engine.h"

namespace {
namespace fs = std::filesystem;
using namespace mamori;

const fs::path kContent = FindContentDir();

void BM_LoadAllStageFiles(benchmark::State& state) {
  const auto names = StageNames(kContent / "stages");
  for (auto _ : state)
    for (const std::string& name : names)
      benchmark::DoNotOptimize(LoadStageData(kContent / "stages" / (name + ".json"), kContent));
  state.counters["stages"] = static_cast<double>(names.size());
}
BENCHMARK(BM_LoadAllStageFiles)->Unit(benchmark::kMicrosecond);

// The JSON alone, for comparison: what the checks add is the difference.
void BM_ParseAllStageFiles(benchmark::State& state) {
  const auto names = StageNames(kContent / "stages");
  for (auto _ : state)
    for (const std::string& name : names)
      benchmark::DoNotOptimize(DataReader::ParseFile(kContent / "stages" / (name + ".json")));
}
BENCHMARK(BM_ParseAllStageFiles)->Unit(benchmark::kMicrosecond);

void BM_LoadEnemyKinds(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(LoadEnemyKinds(kContent / "data" / "enemies.json", kContent));
}
BENCHMARK(BM_LoadEnemyKinds)->Unit(benchmark::kMicrosecond);

void BM_BuildEveryStageScene(benchmark::State& state) {
  AudioSystem::UseDummyDriver();
  Engine engine{EngineConfig{.seed = 1, .logEcho = false}};
  RegisterContent(engine, kContent);
  const auto names = StageNames(kContent / "stages");
  for (auto _ : state)
    for (const std::string& name : names) engine.scenes().LoadNow(name);
  engine.world().DestroyAll();
}
BENCHMARK(BM_BuildEveryStageScene)->Unit(benchmark::kMillisecond);

}  // namespace

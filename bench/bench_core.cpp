// Engine overhead of the object model: a frame of many updating objects,
// creation and destruction, searches by tag.
#include <benchmark/benchmark.h>

#include "platform/core/Engine.h"

namespace mamori {
namespace {

struct Spinner : Component {
  float angle = 0;
  void Update() override { angle += time().deltaTime(); }
};


// Engine overhead per object: the component's own work is one addition.
void BM_FrameOfUpdatingObjects(benchmark::State& state) {
  Engine engine(EngineConfig{.seed = 1, .logEcho = false});
  const int n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; ++i) engine.world().Create("o")->AddComponent<Spinner>();
  engine.Tick(1.0 / 60);
  for (auto _ : state) engine.Tick(1.0 / 60);
  state.SetItemsProcessed(state.iterations() * n);
  state.counters["ns_per_object"] = benchmark::Counter(
      static_cast<double>(n) * state.iterations(), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameOfUpdatingObjects)->Arg(10000)->Unit(benchmark::kMicrosecond);

// A frame that creates 1,000 objects and destroys the 1,000 of the frame before.
void BM_CreateAndDestroyPerFrame(benchmark::State& state) {
  Engine engine(EngineConfig{.seed = 1, .logEcho = false});
  const int n = static_cast<int>(state.range(0));
  std::vector<GameObject*> live;
  live.reserve(n);
  for (auto _ : state) {
    for (GameObject* go : live) engine.Destroy(go);
    live.clear();
    for (int i = 0; i < n; ++i) {
      GameObject* go = engine.world().Create("enemy");
      go->SetTag("Enemy");
      go->AddComponent<Spinner>();
      live.push_back(go);
    }
    engine.Tick(1.0 / 60);
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_CreateAndDestroyPerFrame)->Arg(1000)->Unit(benchmark::kMicrosecond);

// FindAllWithTag among `total` objects of which `tagged` carry the tag: the
// cost must follow the matches, not the population.
void BM_FindAllWithTag(benchmark::State& state) {
  Engine engine(EngineConfig{.seed = 1, .logEcho = false});
  const int total = static_cast<int>(state.range(0));
  const int tagged = static_cast<int>(state.range(1));
  for (int i = 0; i < total; ++i) {
    GameObject* go = engine.world().Create("o");
    if (i % (total / tagged) == 0) go->SetTag("Enemy");
  }
  std::vector<GameObject*> out;
  for (auto _ : state) {
    out.clear();
    engine.world().FindAllWithTag("Enemy", out);
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["matches"] = static_cast<double>(out.size());
}
BENCHMARK(BM_FindAllWithTag)->Args({10000, 500})->Args({100000, 500})->Args({10000, 5000});

void BM_FindByName(benchmark::State& state) {
  Engine engine(EngineConfig{.seed = 1, .logEcho = false});
  for (int i = 0; i < 10000; ++i) engine.world().Create("o" + std::to_string(i));
  engine.world().Create("GoalPoint");
  for (auto _ : state) benchmark::DoNotOptimize(engine.world().Find("GoalPoint"));
}
BENCHMARK(BM_FindByName);

}  // namespace
}  // namespace mamori

// One frame of the engine with a thousand tweens and a thousand waiting
// routines, the load of a busy battle; alongside, each part alone.
#include <benchmark/benchmark.h>

#include "bench/CountingAllocator.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/tween/Tween.h"

namespace mamori {
namespace {

constexpr int kCount = 1000;
constexpr double kStep = 1.0 / 60;

struct Waiter : Component {
  void Start() override { StartRoutine(Wait()); }
  Routine Wait() {
    for (;;) co_await WaitSeconds{1e6f};
  }
};

// Every frame each goes down a chain of child routines to a wait, and the
// chain it left ends and hands back up: the cost of starting and ending children.
struct ChildChain : Component {
  void Start() override { StartRoutine(Loop()); }
  Routine Loop() {
    for (;;) co_await Down(3);
  }
  Routine Down(int depth) {
    if (depth == 0) {
      co_await NextFrame{};
      co_return;
    }
    co_await Down(depth - 1);
  }
};

// A mix of what a battle runs: moves, local moves, punches and value tweens,
// long enough never to end while measured.
void StartLongTween(GameObject& go, int i) {
  Transform& t = go.transform();
  switch (i % 4) {
    case 0: tween::Move(t, {1, 2, 3}, 1e6f); break;
    case 1: tween::MoveLocal(t, {3, 2, 1}, 1e6f).Ease(tween::EaseType::InOutQuad); break;
    case 2: tween::PunchScale(t, {0.2f, 0.2f, 0}, 1e6f); break;
    case 3: tween::Value(go, 0, 1, 1e6f, [&t](float v) { t.SetLocalPosition({v, 0, 0}); }); break;
  }
}

void RunFrames(benchmark::State& state, Engine& engine) {
  for (int i = 0; i < 10; ++i) engine.Tick(kStep);  // Start hooks, first steps, warm storage
  size_t before = bench::g_allocations.load();
  for (auto _ : state) engine.Tick(kStep);
  state.counters["allocs/frame"] = benchmark::Counter(static_cast<double>(bench::g_allocations.load() - before),
                                                      benchmark::Counter::kAvgIterations);
}

void Build(Engine& engine, bool tweens, bool routines) {
  engine.Service<TweenSystem>().Reserve(kCount);
  for (int i = 0; i < kCount; ++i) {
    GameObject* go = engine.world().Create("unit");
    if (tweens) StartLongTween(*go, i);
    if (routines) go->AddComponent<Waiter>();
  }
}

void BM_Frame_1000Objects(benchmark::State& state) {
  Engine engine{EngineConfig{.seed = 1, .logEcho = false}};
  Build(engine, false, false);
  RunFrames(state, engine);
}
BENCHMARK(BM_Frame_1000Objects);

void BM_Frame_1000Tweens(benchmark::State& state) {
  Engine engine{EngineConfig{.seed = 1, .logEcho = false}};
  Build(engine, true, false);
  RunFrames(state, engine);
}
BENCHMARK(BM_Frame_1000Tweens);

void BM_Frame_1000Routines(benchmark::State& state) {
  Engine engine{EngineConfig{.seed = 1, .logEcho = false}};
  Build(engine, false, true);
  RunFrames(state, engine);
}
BENCHMARK(BM_Frame_1000Routines);

void BM_Frame_1000Tweens_1000Routines(benchmark::State& state) {
  Engine engine{EngineConfig{.seed = 1, .logEcho = false}};
  Build(engine, true, true);
  RunFrames(state, engine);
}
BENCHMARK(BM_Frame_1000Tweens_1000Routines);

void BM_Frame_1000RoutineChildChains(benchmark::State& state) {
  Engine engine{EngineConfig{.seed = 1, .logEcho = false}};
  for (int i = 0; i < kCount; ++i) engine.world().Create("unit")->AddComponent<ChildChain>();
  RunFrames(state, engine);
}
BENCHMARK(BM_Frame_1000RoutineChildChains)->Unit(benchmark::kMicrosecond);

// Short punches restarted from their own OnComplete: every sixth frame all
// thousand end and start again, so this shows the cost of the churn.
void Restart(Transform& t) {
  tween::PunchScale(t, {0.2f, 0.2f, 0}, 0.1f).OnComplete([&t] { Restart(t); });
}

void BM_Frame_1000TweensRestarting(benchmark::State& state) {
  Engine engine{EngineConfig{.seed = 1, .logEcho = false}};
  engine.Service<TweenSystem>().Reserve(kCount);
  for (int i = 0; i < kCount; ++i) Restart(engine.world().Create("unit")->transform());
  RunFrames(state, engine);
}
BENCHMARK(BM_Frame_1000TweensRestarting);

}  // namespace
}  // namespace mamori

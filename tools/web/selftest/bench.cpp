// Google Benchmark as wasm, timing a loop the optimiser cannot drop.
#include <benchmark/benchmark.h>

#include <vector>

static void BM_Sum(benchmark::State& state) {
  std::vector<float> v(static_cast<size_t>(state.range(0)), 1.25f);
  for (auto _ : state) {
    float s = 0;
    for (float x : v) s += x;
    benchmark::DoNotOptimize(s);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Sum)->Arg(1000);

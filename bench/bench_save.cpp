// Cost of the save file: a whole-file flush of a store about three times the
// game's size (atomic write with fsync included), parsing such a file, and
// reading a huge damaged one.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/DataFolder.h"
#include "platform/core/Log.h"
#include "progress/PreferenceStore.h"
#include "progress/StoreBinding.h"
#include "progress/PrefsFormat.h"

namespace mamori {
namespace {
namespace fs = std::filesystem;

constexpr int kEntries = 300;

// Stage entries like the game's: flag, clear flag, rank; a third each.
PrefsTable GameLikeTable() {
  PrefsTable table;
  for (int i = 0; i < kEntries / 3; ++i) {
    const std::string stage = "Stage_" + std::to_string(i);
    table.emplace(stage, true);
    table.emplace(stage + "_clear", i % 2 == 0);
    table.emplace(stage + "_rank", int32_t{i % 5});
  }
  return table;
}

void BM_FlushStore300(benchmark::State& state) {
  DataFolder dir("", "mamori-bench");
  if (dir.path().empty()) {
    state.SkipWithError(dir.error().c_str());
    return;
  }
  Log log;
  log.SetEcho(false);
  PreferenceStore& store = PreferenceStore::Instance();
  StoreBinding binding(dir.path() / "PlayerPrefs.txt", &log, nullptr);
  for (const auto& [key, value] : GameLikeTable()) store.Set(key, value);
  int32_t rank = 0;
  for (auto _ : state) {
    store.SetInt("Stage_0_rank", ++rank % 5);
    if (store.Flush() != FlushResult::Written) {
      state.SkipWithError("flush failed");
      break;
    }
  }
  state.counters["entries"] = static_cast<double>(store.Entries().size());
}
BENCHMARK(BM_FlushStore300)->Unit(benchmark::kMicrosecond);

void BM_SerializePrefs300(benchmark::State& state) {
  const PrefsTable table = GameLikeTable();
  for (auto _ : state) benchmark::DoNotOptimize(SerializePrefs(table));
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(SerializePrefs(table).size()));
}
BENCHMARK(BM_SerializePrefs300)->Unit(benchmark::kMicrosecond);

void BM_ParsePrefs300(benchmark::State& state) {
  const std::string text = SerializePrefs(GameLikeTable());
  for (auto _ : state) {
    PrefsParseResult parsed = ParsePrefs(text);
    benchmark::DoNotOptimize(parsed.table);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ParsePrefs300)->Unit(benchmark::kMicrosecond);

// A 50 MB file of "a ; " over and over: every piece is a damaged entry. The
// game reads the file at start, so this is its worst start.
std::string DamagedFile50MB() {
  constexpr size_t kBytes = 50u * 1024 * 1024;
  std::string text;
  text.reserve(kBytes);
  while (text.size() + 4 <= kBytes) text += "a ; ";
  return text;
}

double PeakRssMB() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

void BM_ParseDamaged50MB(benchmark::State& state) {
  const std::string text = DamagedFile50MB();
  size_t problems = 0;
  for (auto _ : state) {
    PrefsParseResult parsed = ParsePrefs(text);
    problems = parsed.problemCount;
    benchmark::DoNotOptimize(parsed.table);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
  state.counters["problems"] = static_cast<double>(problems);
  // The file itself is 50 MB of it.
  state.counters["peak_rss_MB"] = PeakRssMB();
}
BENCHMARK(BM_ParseDamaged50MB)->Unit(benchmark::kMillisecond);

// The same file loaded by the store from disk, with its log, as at start.
void BM_LoadDamaged50MB(benchmark::State& state) {
  DataFolder dir("", "mamori-bench");
  if (dir.path().empty()) {
    state.SkipWithError(dir.error().c_str());
    return;
  }
  const fs::path file = dir.path() / "PlayerPrefs.txt";
  {
    std::ofstream out(file, std::ios::binary);
    out << DamagedFile50MB();
  }
  for (auto _ : state) {
    Log log;
    log.SetEcho(false);
    StoreBinding binding(file, &log, nullptr);
    benchmark::DoNotOptimize(PreferenceStore::Instance().Entries().size());
  }
  state.counters["peak_rss_MB"] = PeakRssMB();
}
BENCHMARK(BM_LoadDamaged50MB)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace mamori

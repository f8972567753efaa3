// Cost of the save file: a whole-file flush of a store about three times the
// game's size (atomic write with fsync included), and parsing such a file.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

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

class TempDir {
 public:
  TempDir() {
    std::string pattern = (fs::temp_directory_path() / "mamori-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data())) path_ = pattern;
  }
  ~TempDir() {
    std::error_code ec;
    if (!path_.empty()) fs::remove_all(path_, ec);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

void BM_FlushStore300(benchmark::State& state) {
  TempDir dir;
  if (dir.path().empty()) {
    state.SkipWithError("no temporary folder");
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

}  // namespace
}  // namespace mamori

// The whole process, as a script runs it: the built `mamori autoplay` as a
// child, with its start (loading the shared libraries), the battle and its
// exit. Wall time is the iteration time; the child's CPU time comes from wait4.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

extern char** environ;

namespace {

namespace fs = std::filesystem;

// bench/bench_process and app/mamori of the same build tree.
fs::path GameBinary() {
  std::error_code ec;
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::path() : self.parent_path().parent_path() / "app" / "mamori";
}

struct ChildRun {
  double wallSeconds = 0;
  double cpuSeconds = 0;  // user + system of the child
  long peakKilobytes = 0;  // the child's largest resident set
  int exitCode = -1;
  std::string out;
  std::string error;  // why it could not run; empty when it ran
};

double Seconds(const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6; }

// Runs `binary args...` with stdout captured and stderr (progress lines) dropped.
ChildRun Run(const fs::path& binary, const std::vector<std::string>& args) {
  ChildRun run;
  int pipeFds[2];
  if (pipe2(pipeFds, O_CLOEXEC) != 0) {
    run.error = "pipe failed";
    return run;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  std::vector<std::string> words{binary.string()};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);

  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, binary.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(pipeFds[1]);
  if (spawned != 0) {
    close(pipeFds[0]);
    run.error = "cannot start " + binary.string();
    return run;
  }
  char buffer[4096];
  for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) != 0;) {
    if (n > 0) run.out.append(buffer, static_cast<size_t>(n));
    else if (errno != EINTR) break;
  }
  close(pipeFds[0]);
  int status = 0;
  rusage usage{};
  while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
  }
  run.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  run.cpuSeconds = Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
  run.peakKilobytes = usage.ru_maxrss;
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

// Counters per run, and how many game seconds pass per second of wall time.
void Report(benchmark::State& state, double wall, double cpu, double gameSeconds) {
  const auto perRun = benchmark::Counter::kAvgIterations;
  state.counters["wall_ms"] = benchmark::Counter(wall * 1e3, perRun);
  state.counters["cpu_ms"] = benchmark::Counter(cpu * 1e3, perRun);
  state.counters["wall_minus_cpu_ms"] = benchmark::Counter((wall - cpu) * 1e3, perRun);
  if (gameSeconds > 0) state.counters["x_realtime"] = wall > 0 ? gameSeconds / wall : 0;
}

// A whole stage, by a bot ("none": nothing placed): the result line's
// game_seconds over the wall time.
void BM_AutoplayProcess(benchmark::State& state, const std::string& stage, const std::string& bot) {
  const fs::path binary = GameBinary();
  if (!fs::exists(binary)) {
    state.SkipWithError(("no game binary at " + binary.string()).c_str());
    return;
  }
  double wall = 0, cpu = 0, gameSeconds = 0;
  for (auto _ : state) {
    ChildRun run = Run(binary, {"autoplay", "--stage", stage, "--bot", bot});
    if (run.error.empty() && run.exitCode != 0) run.error = "exit code " + std::to_string(run.exitCode);
    if (!run.error.empty()) {
      state.SkipWithError(run.error.c_str());
      return;
    }
    const auto line = nlohmann::json::parse(run.out, nullptr, false);
    if (!line.is_object() || !line.contains("game_seconds")) {
      state.SkipWithError(("no result line in \"" + run.out + "\"").c_str());
      return;
    }
    gameSeconds += line["game_seconds"].get<double>();
    state.SetIterationTime(run.wallSeconds);
    wall += run.wallSeconds;
    cpu += run.cpuSeconds;
  }
  Report(state, wall, cpu, gameSeconds);
}
BENCHMARK_CAPTURE(BM_AutoplayProcess, Stage_01, std::string("Stage_01"), std::string("none"))
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
// The bot plays through the UI: every run also lays out and hit-tests the screen.
BENCHMARK_CAPTURE(BM_AutoplayProcess, Stage_01_greedy, std::string("Stage_01"), std::string("greedy"))
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The game seconds column of `mamori campaign`'s table, summed; -1 when there is no table.
double CampaignGameSeconds(const std::string& out) {
  std::istringstream lines(out);
  std::string line;
  if (!std::getline(lines, line) || line.rfind("stage ", 0) != 0) return -1;
  double total = 0;
  while (std::getline(lines, line) && line.rfind("secret stages reached: ", 0) != 0) {
    std::istringstream words(line);
    std::vector<std::string> w;
    for (std::string word; words >> word;) w.push_back(word);
    if (w.size() != 8) return -1;
    total += std::stod(w[6]);
  }
  return total;
}

// Every stage in order, by the greedy bot through the scenes, as one process:
// game time over wall time, and the child's peak memory.
void BM_CampaignProcess(benchmark::State& state) {
  const fs::path binary = GameBinary();
  if (!fs::exists(binary)) {
    state.SkipWithError(("no game binary at " + binary.string()).c_str());
    return;
  }
  double wall = 0, cpu = 0, gameSeconds = 0;
  long peak = 0;
  for (auto _ : state) {
    ChildRun run = Run(binary, {"campaign", "--bot", "greedy"});
    // Exit 1 is a stage the bot lost: still a whole campaign's work.
    if (run.error.empty() && run.exitCode != 0 && run.exitCode != 1)
      run.error = "exit code " + std::to_string(run.exitCode);
    const double seconds = CampaignGameSeconds(run.out);
    if (run.error.empty() && seconds < 0) run.error = "no table in \"" + run.out + "\"";
    if (!run.error.empty()) {
      state.SkipWithError(run.error.c_str());
      return;
    }
    gameSeconds += seconds;
    peak = std::max(peak, run.peakKilobytes);
    state.SetIterationTime(run.wallSeconds);
    wall += run.wallSeconds;
    cpu += run.cpuSeconds;
  }
  Report(state, wall, cpu, gameSeconds);
  state.counters["game_s"] = benchmark::Counter(gameSeconds, benchmark::Counter::kAvgIterations);
  state.counters["peak_mb"] = static_cast<double>(peak) / 1024.0;
}
BENCHMARK(BM_CampaignProcess)->UseManualTime()->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);

// What any run costs before and after its work: start, the shared
// libraries, exit. Autoplay without a stage stops at its options (exit 2).
void BM_ProcessStartAndExit(benchmark::State& state) {
  const fs::path binary = GameBinary();
  if (!fs::exists(binary)) {
    state.SkipWithError(("no game binary at " + binary.string()).c_str());
    return;
  }
  double wall = 0, cpu = 0;
  for (auto _ : state) {
    ChildRun run = Run(binary, {"autoplay"});
    if (run.error.empty() && run.exitCode != 2) run.error = "exit code " + std::to_string(run.exitCode);
    if (!run.error.empty()) {
      state.SkipWithError(run.error.c_str());
      return;
    }
    state.SetIterationTime(run.wallSeconds);
    wall += run.wallSeconds;
    cpu += run.cpuSeconds;
  }
  Report(state, wall, cpu, 0);
}
BENCHMARK(BM_ProcessStartAndExit)->UseManualTime()->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

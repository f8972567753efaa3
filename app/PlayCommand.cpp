#include "app/PlayCommand.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <limits>
#include <optional>
#include <random>
#include <ostream>
#include <thread>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "app/GameSession.h"
#include "app/LoggedErrors.h"
#include "app/NowOption.h"
#include "app/Options.h"
#include "app/PlatformServices.h"
#include "app/StageChain.h"
#include "app/StagePlayer.h"
#include "battle/BattleHash.h"
#include "content/Content.h"
#include "platform/audio/AudioSystem.h"
#include "platform/backend/ContentDir.h"
#include "platform/backend/SdlBackends.h"
#include "platform/core/Engine.h"
#include "platform/core/Files.h"
#include "platform/core/Quote.h"
#include "platform/input/Pointer.h"
#include "platform/input/TapRecorder.h"
#include "platform/input/TapScript.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Screen.h"
#include "progress/save.h"

namespace mamori {
namespace {

constexpr double kFixedStep = 1.0 / 60.0;
constexpr int kDefaultFrames = 2400;
constexpr int kMaxFrames = 1'000'000;
// Headless play walks the way a player would: start on the title, the first
// stage in the stage select, skip the tutorial, then the battle runs by itself.
constexpr const char* kDefaultTaps = "frame 30 tap 960,740; frame 150 tap 960,420; frame 360 tap 1680,1005";
// A stall (a dragged window, a breakpoint) is not allowed to jump the game far ahead.
constexpr double kMaxWindowStep = 0.1;
// Steps run for one picture at most when the window falls behind.
constexpr int kMaxStepsPerPicture = 4;
// A battle of the bot's that nobody wins or loses in this long is left.
constexpr double kBotMaxGameSeconds = 1800;

struct PlayOptions {
  std::string dataDir;
  std::optional<int> frames;  // unset: the script's end or kDefaultFrames headless, until closed in the window
  bool headless = false;
  std::string taps = kDefaultTaps;
  bool tapsGiven = false;
  std::string tapsFile;
  TapScriptParse script;  // of --taps or --taps-file
  std::string record;
  std::string screenshot;  // headless: the last frame (or the bot's end screen) as a PNG
  bool debug = false;      // the debug tools also in a release build
  bool verbose = false;    // echo the log's plain entries too, not only warnings and errors
  std::optional<uint64_t> seed;
  std::optional<DateTime> now;
  std::string bot = "greedy";  // who plays where there is no display
};

Parsed<PlayOptions> ParsePlayOptions(const std::vector<std::string>& args) {
  PlayOptions o;
  OptionDef taps{"--taps", "SCRIPT", false, true, [&o](const std::string& value) {
                    if (TapScriptParse parsed = TapScript::Parse(value); !parsed.ok())
                      return "has a fault in " + parsed.error;
                    o.taps = value;
                    o.tapsGiven = true;
                    return std::string();
                  }};
  OptionDef tapsFile{"--taps-file", "FILE", false, false, [&o](const std::string& value) {
                        ReadResult read = Files::ReadAllText(value);
                        if (read.status == ReadStatus::Missing) return Quote(value) + " does not exist";
                        if (read.status != ReadStatus::Ok) return Quote(value) + " cannot be read (" + read.error + ")";
                        if (TapScriptParse parsed = TapScript::Parse(read.text); !parsed.ok())
                          return Quote(value) + " has a fault in " + parsed.error;
                        o.tapsFile = value;
                        o.taps = read.text;
                        return std::string();
                      }};
  Parsed<std::vector<std::string>> words = ParseOptions(
      args, {option::Text("--data-dir", "DIR", o.dataDir), option::Whole("--frames", "N", o.frames, 1, kMaxFrames),
             option::Flag("--headless", o.headless), std::move(taps), std::move(tapsFile),
             option::Text("--record", "FILE", o.record), option::Flag("--debug", o.debug),
             option::Text("--screenshot", "FILE.png", o.screenshot), option::Flag("--verbose", o.verbose),
             option::Whole("--seed", "N", o.seed, uint64_t{0}, std::numeric_limits<uint64_t>::max()),
             option::OneOf("--bot", "NAME", o.bot, {"greedy", "casual"}), option::Now(o.now)});
  if (!words.ok()) return ParseError{words.error()};
  if (o.tapsGiven && !o.tapsFile.empty()) return ParseError{"--taps and --taps-file cannot be given together"};
  o.script = TapScript::Parse(o.taps);
  return o;
}

// Prints a line whenever the active scene changes.
class SceneReporter {
 public:
  SceneReporter(Engine& engine, std::ostream& out) : engine_(engine), out_(out) {
    scene_ = engine.scenes().ActiveSceneName();
    out_ << "frame 0: scene " << scene_ << '\n';
  }
  void After(int frame) {
    if (engine_.scenes().ActiveSceneName() == scene_) return;
    scene_ = engine_.scenes().ActiveSceneName();
    out_ << "frame " << frame << ": scene " << scene_ << '\n';
  }
  const std::string& scene() const { return scene_; }

 private:
  Engine& engine_;
  std::ostream& out_;
  std::string scene_;
};

// What every way of playing does around each frame: the tick at the fixed
// step, the recording of the pointer, the hash, the scene lines.
class Session {
 public:
  Session(Engine& engine, const PlayOptions& options, const std::string& dataDir, std::ostream& out,
          std::ostream& err)
      : engine_(engine), options_(options), seed_(options.seed.value_or(EngineConfig{}.seed)), dataDir_(dataDir),
        out_(out), err_(err) {}

  void Start() {
    engine_.scenes().LoadNow(kFirstScene);
    scenes_.emplace(engine_, out_);
  }
  // The pointer has been fed for the coming frame.
  void Tick() {
    if (!options_.record.empty()) recorder_.Sample(engine_);
    engine_.Tick(kFixedStep);
    hash_.AddFrame(engine_);
    ++frame_;
    scenes_->After(frame_);
  }
  int frame() const { return frame_; }

  // The closing lines, and the recording; false when it could not be written.
  bool Finish() {
    out_ << "mamori play: ran " << frame_ << " frames (" << engine_.time().time() << " game seconds), scene "
         << scenes_->scene() << ", " << engine_.world().ObjectCount() << " objects, "
         << engine_.log().Count(LogLevel::Error) << " errors\n";
    out_ << "mamori play: seed " << seed_ << '\n';
    out_ << "mamori play: hash " << hash_.hex() << '\n';
    if (options_.record.empty()) return true;
    const std::string text = "# mamori play --record: " + std::to_string(frame_) + " frames of 1/60 s from " +
                             kFirstScene + ", save data in " + dataDir_ +
                             "\n# replay headless: mamori play --taps-file FILE, from the same save data\nseed " +
                             std::to_string(seed_) + "\n" + recorder_.Text(frame_);
    if (Status written = Files::WriteAllTextAtomic(options_.record, text); !written.ok()) {
      err_ << "mamori play: the recording was not saved: " << written.error() << '\n';
      return false;
    }
    out_ << "mamori play: taps recorded -> " << options_.record << '\n';
    return true;
  }

 private:
  Engine& engine_;
  const PlayOptions& options_;
  uint64_t seed_;
  std::string dataDir_;
  std::ostream& out_;
  std::ostream& err_;
  std::optional<SceneReporter> scenes_;
  TapRecorder recorder_;
  BattleHash hash_;
  int frame_ = 0;
};

std::string SavePicture(Backend& backend, Engine& engine, const std::string& path, std::ostream& err) {
  std::error_code ec;
  if (const auto folder = std::filesystem::path(path).parent_path(); !folder.empty())
    std::filesystem::create_directories(folder, ec);  // a failure is the save's to tell
  backend.Present(engine.Service<RenderSystem>().drawList());
  if (Status saved = backend.SavePng(path); !saved.ok()) {
    err << "mamori play: " << saved.error() << '\n';
    return saved.error();
  }
  return {};
}

// The headless backend sizes the screen (as the script's first screen
// entry says, for a recorded window) and starts the pointer's frame; drawing
// happens only for the closing picture, if one is asked for.
int RunScript(Engine& engine, const PlayOptions& options, const std::string& dataDir, std::ostream& out,
              std::ostream& err) {
  const TapScriptParse& script = options.script;
  const int frames = options.frames.value_or(
      script.endFrame > 0 ? static_cast<int>(std::min<int64_t>(script.endFrame, kMaxFrames)) : kDefaultFrames);
  out << "mamori play: headless, " << frames << " frames of " << kFixedStep << " s, data in " << dataDir << '\n';
  HeadlessDef def;
  if (!script.screens.empty()) {
    def.width = script.screens.back().width;  // the closing picture's size
    def.height = script.screens.back().height;
  }
  const std::unique_ptr<Backend> surface = MakeHeadlessBackend(engine, def);
  Backend& backend = *surface;
  backend.BeginFrame();
  if (!script.screens.empty()) {  // the first size, before the first scene is built
    Screen& screen = engine.Service<Screen>();
    screen.width = script.screens.front().width;
    screen.height = script.screens.front().height;
  }
  TapScript taps(script.taps, script.screens, script.backs);
  Session session(engine, options, dataDir, out, err);
  session.Start();
  for (int frame = 1; frame <= frames; ++frame) {
    backend.BeginFrame();
    taps.Feed(engine, kFixedStep);
    session.Tick();
  }
  int status = session.Finish() ? 0 : 1;
  if (options.screenshot.empty()) return status;
  if (!SavePicture(backend, engine, options.screenshot, err).empty()) return 1;
  out << "mamori play: last frame -> " << options.screenshot << '\n';
  return status;
}

// The first stage a player would go on with: unlocked and not cleared, in
// the order of the stages (a secret one after the stage that unlocks it); the
// first stage when every one is cleared.
std::string NextStage(const StageChain& chain) {
  for (size_t i = 0; i < chain.stages.size(); ++i) {
    const ChainStage& s = chain.stages[i];
    if ((i == 0 || save::Load_UnLockFlag(s.name)) && !save::Load_ClearFlag(s.name)) return s.name;
    if (s.secretExists && save::Load_UnLockFlag(s.secret) && !save::Load_ClearFlag(s.secret)) return s.secret;
  }
  return chain.stages.empty() ? std::string() : chain.stages.front().name;
}

// Where there is no display: the bot (greedy unless --bot says) plays the next
// stage from the title on, as a person would, and the end screen is saved as a picture.
int RunBot(Engine& engine, const PlayOptions& options, const std::string& dataDir, std::ostream& out,
           std::ostream& err) {
  const StageChain chain = ReadStageChain(FindContentDir());
  const std::string stage = NextStage(chain);
  if (stage.empty()) {
    err << "mamori play: no stage to play (" << (chain.error.empty() ? chain.endNote : chain.error) << ")\n";
    return 1;
  }
  out << "mamori play: no display; the " << options.bot << " bot plays " << stage << " headless, data in " << dataDir
      << '\n';
  const std::unique_ptr<Backend> surface = MakeHeadlessBackend(engine);
  Backend& backend = *surface;
  backend.BeginFrame();
  Session session(engine, options, dataDir, out, err);
  session.Start();
  StagePlayer player(engine, stage, options.bot, kBotMaxGameSeconds, options.seed.value_or(EngineConfig{}.seed));
  std::string picture = options.screenshot;
  bool pictureFailed = false, stuck = false;
  double nextReport = 10;
  for (int frame = 1; !options.frames || frame <= *options.frames; ++frame) {
    backend.BeginFrame();
    player.Feed();
    session.Tick();
    const StagePlayer::Event event = player.After();
    if (event == StagePlayer::Event::Done) break;
    if (event == StagePlayer::Event::Failed) {
      err << "mamori play: " << player.failure() << '\n';
      stuck = true;
      break;
    }
    if (event == StagePlayer::Event::BattleEnded) {
      const StageResult& r = player.result();
      out << "mamori play: " << r.stage << ' ' << r.result;
      if (r.rank) out << ", rank " << ClearRankLetter(*r.rank);
      out << ", life " << r.life << " of " << r.startLife << ", " << r.breakthrough << " break-throughs, " << r.beans
          << " beans, " << std::round(r.gameSeconds * 10) / 10 << " game seconds\n";
    }
    if (event == StagePlayer::Event::EndScreen) {
      const StageResult& r = player.result();
      if (picture.empty()) picture = (std::filesystem::path(dataDir) / "screenshots" / (r.stage + "-" + r.result + ".png")).string();
      if (SavePicture(backend, engine, picture, err).empty())
        out << "mamori play: screenshot of the " << (r.cleared() ? "clear panel" : "game-over screen") << " -> "
            << picture << '\n';
      else
        pictureFailed = true;
    }
    if (player.BattleSeconds() >= nextReport) {
      err << "play: " << stage << ' ' << player.Doing() << '\n';
      nextReport += 10;
    }
  }
  const bool recorded = session.Finish();
  return pictureFailed || stuck || !recorded ? 1 : 0;
}

// The window's loop, one picture at a time. The game runs at the fixed step
// here too, as many steps as real time has made due (a slow machine slows
// the game down rather than skipping), so that a recorded session replays
// headless frame for frame.
class WindowLoop {
 public:
  WindowLoop(Engine& engine, Backend& window, const PlayOptions& options, const std::string& dataDir,
             std::ostream& out, std::ostream& err)
      : engine_(engine), window_(window), options_(options), session_(engine, options, dataDir, out, err) {
    out << "mamori play: window " << window.width() << 'x' << window.height() << " (" << window.rendererName()
        << "), data in " << dataDir << '\n';
    window.BeginFrame();  // the Screen's size before the first scene is built
    session_.Start();
  }

  bool More() const {
    return !window_.ShouldQuit() && !(options_.frames && session_.frame() >= *options_.frames);
  }

  // At `now` seconds of a steady clock: the steps due, then the picture.
  // Returns how long to wait before anything is due again (0: drawn now).
  // `slack` counts a step as due that little early: a browser's frames come
  // at the display's rate, and a frame a hair early would otherwise skip.
  double Frame(double now, double slack = 0) {
    if (!started_) {
      started_ = true;
      last_ = now;
    }
    due_ += std::min(now - last_, kMaxWindowStep);
    last_ = now;
    if (due_ + slack < kFixedStep) return kFixedStep - due_;
    for (int steps = 0; due_ + slack >= kFixedStep && steps < kMaxStepsPerPicture && More(); ++steps) {
      window_.BeginFrame();
      if (window_.ShouldQuit()) break;
      session_.Tick();
      due_ -= kFixedStep;
    }
    due_ = std::min(due_, kFixedStep);  // behind by more than the steps allowed: the rest is dropped
    window_.Present(engine_.Service<RenderSystem>().drawList());
    return 0;
  }

  bool Finish() { return session_.Finish(); }
  int frame() const { return session_.frame(); }

 private:
  Engine& engine_;
  Backend& window_;
  const PlayOptions& options_;
  Session session_;
  double last_ = 0;
  double due_ = kFixedStep;  // the first frame runs at once
  bool started_ = false;
};

double SteadySeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Until the window closes (or for --frames frames).
int RunWindow(Engine& engine, Backend& window, const PlayOptions& options, const std::string& dataDir,
              std::ostream& out, std::ostream& err) {
  WindowLoop loop(engine, window, options, dataDir, out, err);
  while (loop.More()) {
    if (const double wait = loop.Frame(SteadySeconds()); wait > 0)
      std::this_thread::sleep_for(std::chrono::duration<double>(std::max(0.001, wait)));
  }
  return loop.Finish() ? 0 : 1;
}

#ifdef __EMSCRIPTEN__
// In a page the browser owns the loop: it calls back once per animation
// frame, and the run outlives the call that started it.
struct PageRun {
  PlayOptions options;
  std::filesystem::path dataDir;
  std::unique_ptr<GameSession> session;
  std::unique_ptr<Backend> window;
  std::unique_ptr<WindowLoop> loop;
};

// The page's one run, for the probe the browser tests read below.
PageRun* g_pageRun = nullptr;

// Each frame may take a step up to 2 ms early (a 60 Hz display's frames jitter by less).
constexpr double kPageStepSlack = 0.002;

void PageFrame(void* data) {
  auto* run = static_cast<PageRun*>(data);
  if (run->loop->More()) {
    run->loop->Frame(emscripten_get_now() / 1000.0, kPageStepSlack);
    return;
  }
  emscripten_cancel_main_loop();
  g_pageRun = nullptr;
  run->loop->Finish();
  run->loop.reset();
  run->window.reset();
  run->session.reset();
  delete run;
}

// Starts the game in the page's canvas and returns at once.
int RunInPage(PlayOptions options, const std::filesystem::path& dataDir, std::ostream& out, std::ostream& err) {
  auto* run = new PageRun{std::move(options), dataDir, nullptr, nullptr, nullptr};
  run->session = std::make_unique<GameSession>(GameSessionDef{.engine = {.seed = *run->options.seed},
                                                              .dataDir = dataDir,
                                                              .now = run->options.now,
                                                              .debug = run->options.debug,
                                                              .window = true});
  Engine& engine = run->session->engine();
  engine.log().SetEchoFrom(run->options.verbose ? LogLevel::Info : LogLevel::Warning);
  run->window = MakeWindowBackend(engine);
  if (!run->window->error().empty()) {
    err << "mamori play: " << run->window->error() << '\n';
    delete run;
    return 1;
  }
  run->loop = std::make_unique<WindowLoop>(engine, *run->window, run->options, dataDir.string(), out, err);
  g_pageRun = run;
  emscripten_set_main_loop_arg(PageFrame, run, 0, false);
  return 0;
}
#endif

// A person at the window gets a new game each launch (the farm's harvest, the
// bonus, the lines); every other run keeps one seed so that it replays: the
// recording's own, else 1. --seed wins everywhere.
uint64_t ChooseSeed(const PlayOptions& options, bool window) {
  if (options.seed) return *options.seed;
  if (window) {
    std::random_device device;
    const uint64_t clock = static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    return (static_cast<uint64_t>(device()) ^ clock ^ (clock >> 29)) % 1'000'000'000;
  }
  return options.script.seed.value_or(EngineConfig{}.seed);
}

}  // namespace

int RunPlayCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  Parsed<PlayOptions> parsed = ParsePlayOptions(args);
  if (!parsed.ok()) {
    err << "mamori play: " << parsed.error() << '\n';
    return 2;
  }
  PlayOptions& options = parsed.value();

  // Scripted taps play headless; so does a replay, wherever it runs.
  const bool scripted = options.headless || options.tapsGiven || !options.tapsFile.empty();
  const bool useWindow = !scripted && SdlDisplayPresent();
  options.seed = ChooseSeed(options, useWindow);
  // Nobody listens to a headless run.
  std::optional<AudioSystem::SilentScope> silent;
  if (!useWindow) silent.emplace();
  const auto dataDir = ResolveDataDir(DataDirSourcesFromEnvironment(options.dataDir));
#ifdef __EMSCRIPTEN__
  if (useWindow) return RunInPage(std::move(options), dataDir, out, err) == 0 ? kRunsInPage : 1;
#endif
  GameSession session({.engine = {.seed = *options.seed},
                       .dataDir = dataDir,
                       .now = options.now,
                       .debug = options.debug,
                       .window = useWindow});
  Engine& engine = session.engine();
  // The terminal shows what a person should act on; the log keeps the rest.
  engine.log().SetEchoFrom(options.verbose ? LogLevel::Info : LogLevel::Warning);
  int status = -1;
  if (useWindow) {
    const std::unique_ptr<Backend> window = MakeWindowBackend(engine);
    if (window->error().empty()) {
      status = RunWindow(engine, *window, options, dataDir.string(), out, err);
    } else {
      err << "mamori play: " << window->error() << "; running headless\n";
      SetUpPlatformServices(engine, dataDir, false);
      silent.emplace();
    }
  }
  if (status < 0) {
    status = scripted ? RunScript(engine, options, dataDir.string(), out, err)
                      : RunBot(engine, options, dataDir.string(), out, err);
  }
  engine.world().DestroyAll();
  // Echoed as they came (warnings and errors always reach the terminal).
  if (ReportLoggedErrors(engine.log(), err, "play", true) > 0 && status == 0) status = 1;
  return status;
}

}  // namespace mamori

#ifdef __EMSCRIPTEN__
// For the browser tests: the smallest text of the last picture, as
// "PIXELS|TEXT" in canvas pixels ("0|" when it drew none).
extern "C" EMSCRIPTEN_KEEPALIVE const char* mamori_smallest_text() {
  static std::string answer;
  answer = "0|";
  if (!mamori::g_pageRun || !mamori::g_pageRun->session) return answer.c_str();
  mamori::Engine& engine = mamori::g_pageRun->session->engine();
  const mamori::DrawCommand* smallest = nullptr;
  for (const mamori::DrawCommand& c : engine.Service<mamori::RenderSystem>().drawList().commands())
    if (c.kind == mamori::DrawKind::Text && !c.text.empty() && (!smallest || c.fontSize < smallest->fontSize))
      smallest = &c;
  if (smallest) answer = std::to_string(smallest->fontSize) + "|" + smallest->text;
  return answer.c_str();
}

// For the browser tests: the game's frames so far (taps are timed by them,
// so a slow machine does not move them in the game).
extern "C" EMSCRIPTEN_KEEPALIVE double mamori_frame() {
  if (!mamori::g_pageRun || !mamori::g_pageRun->loop) return 0;
  return mamori::g_pageRun->loop->frame();
}

// For the browser tests: the pointer's presses so far (one per tap).
extern "C" EMSCRIPTEN_KEEPALIVE double mamori_pointer_presses() {
  if (!mamori::g_pageRun || !mamori::g_pageRun->session) return 0;
  return static_cast<double>(mamori::g_pageRun->session->engine().Service<mamori::Pointer>().presses());
}
#endif

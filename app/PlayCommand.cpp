#include "app/PlayCommand.h"

#include <algorithm>
#include <optional>
#include <ostream>

#include <SDL.h>

#include "app/Options.h"
#include "content/Content.h"
#include "debug/DebugSwitch.h"
#include "platform/audio/AudioSystem.h"
#include "platform/backend/HeadlessBackend.h"
#include "platform/backend/WindowBackend.h"
#include "platform/input/TapScript.h"
#include "platform/core/Engine.h"
#include "platform/core/Files.h"
#include "platform/render/RenderSystem.h"
#include "progress/StoreBinding.h"

namespace mamori {
namespace {

constexpr double kFixedStep = 1.0 / 60.0;
constexpr int kDefaultFrames = 2400;
constexpr int kMaxFrames = 1'000'000;
// Headless play walks the way a player would: start on the title, the first
// stage in the stage select, skip the tutorial, then the battle runs by itself.
constexpr const char* kDefaultTaps = "frame 30 tap 960,740; frame 150 tap 440,420; frame 360 tap 1680,1005";
// A stall (a dragged window, a breakpoint) is not allowed to jump the game far ahead.
constexpr double kMaxWindowStep = 0.1;
// Where vsync does not hold the loop back (some X servers), it waits this long at least.
constexpr double kMinWindowFrame = 1.0 / 120.0;

struct PlayOptions {
  std::string dataDir;
  std::optional<int> frames;  // unset: kDefaultFrames headless, until closed in the window
  bool headless = false;
  std::string taps = kDefaultTaps;
  std::string screenshot;  // headless: the last frame as a PNG
  bool debug = false;      // the debug tools also in a release build
};

Parsed<PlayOptions> ParsePlayOptions(const std::vector<std::string>& args) {
  PlayOptions o;
  OptionDef taps{"--taps", "SCRIPT", false, true, [&o](const std::string& value) {
                    if (TapScriptParse parsed = TapScript::Parse(value); !parsed.ok())
                      return "has a fault in " + parsed.error;
                    o.taps = value;
                    return std::string();
                  }};
  Parsed<std::vector<std::string>> words = ParseOptions(
      args, {option::Text("--data-dir", "DIR", o.dataDir), option::Whole("--frames", "N", o.frames, 1, kMaxFrames),
             option::Flag("--headless", o.headless), std::move(taps), option::Flag("--debug", o.debug),
             option::Text("--screenshot", "FILE.png", o.screenshot)});
  if (!words.ok()) return ParseError{words.error()};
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

void Summary(Engine& engine, std::ostream& out, int frames, const std::string& scene) {
  out << "mamori play: ran " << frames << " frames (" << engine.time().time() << " game seconds), scene " << scene
      << ", " << engine.world().ObjectCount() << " objects, " << engine.log().Count(LogLevel::Error) << " errors\n";
}

// The headless backend sizes the screen and starts the pointer's frame;
// drawing happens only for the closing picture, if one is asked for.
int RunHeadless(Engine& engine, const PlayOptions& options, const std::string& dataDir, std::ostream& out,
                std::ostream& err) {
  const int frames = options.frames.value_or(kDefaultFrames);
  out << "mamori play: headless, " << frames << " frames of " << kFixedStep << " s, data in " << dataDir << '\n';
  HeadlessBackend backend(engine);
  backend.BeginFrame();
  engine.scenes().LoadNow(kFirstScene);
  SceneReporter scenes(engine, out);
  TapScript taps(TapScript::Parse(options.taps).taps);
  for (int frame = 1; frame <= frames; ++frame) {
    backend.BeginFrame();
    taps.Feed(engine, kFixedStep);
    engine.Tick(kFixedStep);
    scenes.After(frame);
  }
  Summary(engine, out, frames, scenes.scene());
  if (options.screenshot.empty()) return 0;
  backend.Present(engine.Service<RenderSystem>().drawList());
  if (std::string error = backend.SavePng(options.screenshot); !error.empty()) {
    err << "mamori play: " << error << '\n';
    return 1;
  }
  out << "mamori play: last frame -> " << options.screenshot << '\n';
  return 0;
}

// Until the window closes (or for --frames frames), at the real time step.
void RunWindow(Engine& engine, WindowBackend& window, const PlayOptions& options, const std::string& dataDir,
               std::ostream& out) {
  RenderSystem& render = engine.Service<RenderSystem>();
  out << "mamori play: window " << window.width() << 'x' << window.height() << " (" << window.rendererName()
      << "), data in " << dataDir << '\n';
  window.BeginFrame();  // the Screen's size before the first scene is built
  engine.scenes().LoadNow(kFirstScene);
  SceneReporter scenes(engine, out);

  const double ticksPerSecond = static_cast<double>(SDL_GetPerformanceFrequency());
  Uint64 last = SDL_GetPerformanceCounter();
  double step = kFixedStep;  // the first frame has no measured step
  int frame = 0;
  while (!window.ShouldQuit() && !(options.frames && frame >= *options.frames)) {
    window.BeginFrame();
    if (window.ShouldQuit()) break;
    engine.Tick(step);
    ++frame;
    scenes.After(frame);
    window.Present(render.drawList());

    double elapsed = (SDL_GetPerformanceCounter() - last) / ticksPerSecond;
    if (elapsed < kMinWindowFrame) {
      SDL_Delay(static_cast<Uint32>((kMinWindowFrame - elapsed) * 1000));
      elapsed = (SDL_GetPerformanceCounter() - last) / ticksPerSecond;
    }
    last = SDL_GetPerformanceCounter();
    step = std::min(elapsed, kMaxWindowStep);
  }
  Summary(engine, out, frame, scenes.scene());
}

}  // namespace

int RunPlayCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  Parsed<PlayOptions> parsed = ParsePlayOptions(args);
  if (!parsed.ok()) {
    err << "mamori play: " << parsed.error() << '\n';
    return 2;
  }
  const PlayOptions& options = parsed.value();

  Engine engine;
  const auto dataDir = ResolveDataDir(DataDirSourcesFromEnvironment(options.dataDir));
  StoreBinding binding(dataDir / "PlayerPrefs.txt", &engine.log(), &engine.clock());
  if (options.debug) engine.Service<DebugSwitch>().enabled = true;
  RegisterContent(engine);

  bool played = false;
  const bool useWindow = !options.headless && WindowBackend::DisplayPresent();
  // Nobody listens to a headless run.
  std::optional<AudioSystem::SilentScope> silent;
  if (!useWindow) silent.emplace();
  if (useWindow) {
    WindowBackend window(engine);
    if (window.error().empty()) {
      RunWindow(engine, window, options, dataDir.string(), out);
      played = true;
    } else {
      err << "mamori play: " << window.error() << "; running headless\n";
    }
  }
  int status = 0;
  if (!played) status = RunHeadless(engine, options, dataDir.string(), out, err);
  engine.world().DestroyAll();
  return status;
}

}  // namespace mamori

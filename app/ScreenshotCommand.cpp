/*
 * Renders one scene without a window and writes it as a PNG. The parsed options set up a game
 * session, whose engine supplies the scenes, world, render system and log for the later steps.
 * Loading, ticking, presenting and saving depend on that order. Bad words or an unknown scene
 * return before a backend exists; later failures only set a status, so that clean-up and the error
 * report still run.
 */
#include "app/ScreenshotCommand.h"

#include <optional>
#include <ostream>

#include "app/GameSession.h"
#include "app/LoggedErrors.h"
#include "app/NowOption.h"
#include "app/Options.h"
#include "platform/audio/AudioSystem.h"
#include "platform/backend/SdlBackends.h"
#include "platform/core/Engine.h"
#include "platform/core/Files.h"
#include "platform/render/RenderSystem.h"

namespace mamori {
namespace {

constexpr int kOk = 0;
constexpr int kFailed = 1;
constexpr int kBadArguments = 2;
constexpr double kFixedStep = 1.0 / 60.0;
constexpr int kMaxSide = 8192;
constexpr int kMaxFrames = 1'000'000;

struct ScreenshotOptions {
  std::string scene;
  std::string out;
  std::string dataDir;
  std::optional<DateTime> now;
  int frames = 1;
  int width = 1920;
  int height = 1080;
  bool debug = false;  // the debug tools (their scene, the title's entry) also in a release build
};

// "640x360": each side from 1 to kMaxSide.
bool ParseSize(const std::string& value, int& width, int& height) {
  // Splits at the first x, so "640x360" gives "640" and "360"; "640x" gives an empty second part,
  // as substr accepts a start at the string's end. Neither output is written unless both sides
  // pass.
  const size_t x = value.find('x');
  if (x == std::string::npos) return false;
  const std::string_view v(value);
  std::optional<int> w = WholeNumber(v.substr(0, x), 1, kMaxSide), h = WholeNumber(v.substr(x + 1), 1, kMaxSide);
  if (!w || !h) return false;
  width = *w;
  height = *h;
  return true;
}

// The option entries refer to fields of o, and the --size check captures it by reference, so o
// must outlive the ParseOptions call.
Parsed<ScreenshotOptions> ParseScreenshotOptions(const std::vector<std::string>& args) {
  ScreenshotOptions o;
  Parsed<std::vector<std::string>> words = ParseOptions(
      args, {option::Required(option::Text("--scene", "NAME", o.scene)),
             option::Required(option::Text("--out", "FILE.png", o.out)),
             option::Whole("--frames", "N", o.frames, 1, kMaxFrames),
             option::Checked("--size", "WxH", "WIDTHxHEIGHT with each from 1 to " + std::to_string(kMaxSide),
                     [&o](const std::string& value) { return ParseSize(value, o.width, o.height); }),
             option::Text("--data-dir", "DIR", o.dataDir), option::Flag("--debug", o.debug), option::Now(o.now)});
  if (!words.ok()) return ParseError{words.error()};
  return o;
}

std::string KnownScenes(const SceneManager& scenes) {
  std::string names;
  for (const std::string& n : scenes.Names()) names += (names.empty() ? "" : ", ") + n;
  return names;
}

}  // namespace

int RunScreenshotCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  Parsed<ScreenshotOptions> parsed = ParseScreenshotOptions(args);
  if (!parsed.ok()) {
    err << "mamori screenshot: " << parsed.error() << '\n';
    return kBadArguments;
  }
  const ScreenshotOptions& options = parsed.value();

  // Declared before the session so that it is destroyed after it, and covers the session's
  // construction and destruction too.
  AudioSystem::SilentScope silent;  // a picture has no sound
  const auto dataDir = ResolveDataDir(DataDirSourcesFromEnvironment(options.dataDir));
  GameSession session({.engine = {}, .dataDir = dataDir, .now = options.now, .debug = options.debug});
  Engine& engine = session.engine();
  if (!engine.scenes().Has(options.scene)) {
    err << "mamori screenshot: unknown scene " << Quote(options.scene) << " (known: " << KnownScenes(engine.scenes())
        << (options.debug ? "" : "; the debug tools' scenes come with --debug") << ")\n";
    return kBadArguments;
  }
  int status = kOk;
  {
    const std::unique_ptr<Backend> surface =
        MakeHeadlessBackend(engine, HeadlessDef{.width = options.width, .height = options.height});
    Backend& backend = *surface;
    RenderSystem& render = engine.Service<RenderSystem>();
    if (!backend.error().empty()) {
      err << "mamori screenshot: " << backend.error() << '\n';
      status = kFailed;
    } else {
      // The scene is built for the picture's size.
      backend.BeginFrame();
      engine.scenes().LoadNow(options.scene);
      // frames is at least 1, so a Tick always precedes the picture. The draw list is presented
      // once, as the last Tick left it.
      for (int frame = 0; frame < options.frames; ++frame) {
        backend.BeginFrame();
        engine.Tick(kFixedStep);
      }
      backend.Present(render.drawList());
      if (Status saved = backend.SavePng(options.out); !saved.ok()) {
        err << "mamori screenshot: " << saved.error() << '\n';
        status = kFailed;
      } else {
        // The active scene is printed as well because the ticks may have moved on from the
        // requested one. The command can still return 1 after this line, since logged errors are
        // weighed below.
        out << "mamori screenshot: " << options.scene << " after " << options.frames << " frame"
            << (options.frames == 1 ? "" : "s") << " at " << options.width << 'x' << options.height << " (scene now "
            << engine.scenes().ActiveSceneName() << ", " << render.drawList().size() << " draw commands, "
            << engine.log().Count(LogLevel::Error) << " errors) -> " << options.out << '\n';
      }
    }
    // Also reached after a failure. It stays inside the block so that the backend still exists
    // while the objects are destroyed; surface goes at the closing brace, before the session.
    engine.world().DestroyAll();
  }
  // The errors were echoed as they came; a picture of broken content is no success.
  if (ReportLoggedErrors(engine.log(), err, "screenshot", true) > 0 && status == kOk) status = kFailed;
  return status;
}

}  // namespace mamori

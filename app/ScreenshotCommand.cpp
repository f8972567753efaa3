#include "app/ScreenshotCommand.h"

#include <charconv>
#include <ostream>

#include "content/Content.h"
#include "platform/audio/AudioSystem.h"
#include "platform/backend/HeadlessBackend.h"
#include "platform/core/Engine.h"
#include "platform/core/Files.h"
#include "platform/render/RenderSystem.h"
#include "progress/StoreBinding.h"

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
  int frames = 1;
  int width = 1920;
  int height = 1080;
};

bool ParseCount(std::string_view text, int lo, int hi, int& value) {
  int v = 0;
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || ptr != text.data() + text.size() || v < lo || v > hi) return false;
  value = v;
  return true;
}

std::string ParseOptions(const std::vector<std::string>& args, ScreenshotOptions& o) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a != "--scene" && a != "--out" && a != "--frames" && a != "--size" && a != "--data-dir")
      return "unknown option \"" + a + "\"";
    if (i + 1 >= args.size() || args[i + 1].empty()) return a + " needs a value";
    const std::string& value = args[++i];
    if (a == "--scene") {
      o.scene = value;
    } else if (a == "--out") {
      o.out = value;
    } else if (a == "--data-dir") {
      o.dataDir = value;
    } else if (a == "--frames") {
      if (!ParseCount(value, 1, kMaxFrames, o.frames))
        return "--frames \"" + value + "\" is not a whole number from 1 to " + std::to_string(kMaxFrames);
    } else {
      const size_t x = value.find('x');
      const std::string_view v(value);
      if (x == std::string::npos || !ParseCount(v.substr(0, x), 1, kMaxSide, o.width) ||
          !ParseCount(v.substr(x + 1), 1, kMaxSide, o.height))
        return "--size \"" + value + "\" is not WIDTHxHEIGHT with each from 1 to " + std::to_string(kMaxSide);
    }
  }
  if (o.scene.empty()) return "--scene NAME is required";
  if (o.out.empty()) return "--out FILE.png is required";
  return {};
}

std::string KnownScenes(const SceneManager& scenes) {
  std::string names;
  for (const std::string& n : scenes.Names()) names += (names.empty() ? "" : ", ") + n;
  return names;
}

}  // namespace

int RunScreenshotCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  ScreenshotOptions options;
  if (std::string error = ParseOptions(args, options); !error.empty()) {
    err << "mamori screenshot: " << error << '\n';
    return kBadArguments;
  }

  AudioSystem::SilentScope silent;  // a picture has no sound
  Engine engine;
  RegisterContent(engine);
  if (!engine.scenes().Has(options.scene)) {
    err << "mamori screenshot: unknown scene \"" << options.scene << "\" (known: " << KnownScenes(engine.scenes())
        << ")\n";
    return kBadArguments;
  }
  const auto dataDir = ResolveDataDir(DataDirSourcesFromEnvironment(options.dataDir));
  StoreBinding binding(dataDir / "PlayerPrefs.txt", &engine.log(), &engine.clock());

  int status = kOk;
  {
    HeadlessBackend backend(engine, HeadlessDef{.width = options.width, .height = options.height});
    RenderSystem& render = engine.Service<RenderSystem>();
    if (!backend.error().empty()) {
      err << "mamori screenshot: " << backend.error() << '\n';
      status = kFailed;
    } else {
      // The scene is built for the picture's size.
      backend.BeginFrame();
      engine.scenes().LoadNow(options.scene);
      for (int frame = 0; frame < options.frames; ++frame) {
        backend.BeginFrame();
        engine.Tick(kFixedStep);
      }
      backend.Present(render.drawList());
      if (std::string error = backend.SavePng(options.out); !error.empty()) {
        err << "mamori screenshot: " << error << '\n';
        status = kFailed;
      } else {
        out << "mamori screenshot: " << options.scene << " after " << options.frames << " frame"
            << (options.frames == 1 ? "" : "s") << " at " << options.width << 'x' << options.height << " (scene now "
            << engine.scenes().ActiveSceneName() << ", " << render.drawList().size() << " draw commands, "
            << engine.log().Count(LogLevel::Error) << " errors) -> " << options.out << '\n';
      }
    }
    engine.world().DestroyAll();
  }
  return status;
}

}  // namespace mamori

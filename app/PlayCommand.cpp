#include "app/PlayCommand.h"

#include <charconv>
#include <ostream>

#include "content/Content.h"
#include "platform/core/Engine.h"
#include "platform/core/Files.h"
#include "progress/PreferenceStore.h"

namespace mamori {
namespace {

constexpr double kFixedStep = 1.0 / 60.0;
constexpr int kDefaultFrames = 240;

struct PlayOptions {
  std::string dataDir;
  int frames = kDefaultFrames;
};

std::string ParsePlayOptions(const std::vector<std::string>& args, PlayOptions& options) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--headless") continue;  // the only backend so far
    if (a != "--data-dir" && a != "--frames") return "unknown option \"" + a + "\"";
    if (i + 1 >= args.size() || args[i + 1].empty()) return a + " needs a value";
    const std::string& value = args[++i];
    if (a == "--data-dir") {
      options.dataDir = value;
      continue;
    }
    int frames = 0;
    auto [ptr, ec] = std::from_chars(value.data(), value.data() + value.size(), frames);
    if (ec != std::errc() || ptr != value.data() + value.size() || frames < 1)
      return "--frames \"" + value + "\" is not a positive whole number";
    options.frames = frames;
  }
  return {};
}

}  // namespace

int RunPlayCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  PlayOptions options;
  if (std::string error = ParsePlayOptions(args, options); !error.empty()) {
    err << "mamori play: " << error << '\n';
    return 2;
  }

  Engine engine;
  const auto dataDir = ResolveDataDir(DataDirSourcesFromEnvironment(options.dataDir));
  PreferenceStore::Instance().Bind(dataDir / "PlayerPrefs.txt", &engine.log(), &engine.clock());
  RegisterContent(engine);

  out << "mamori play: headless, " << options.frames << " frames of " << kFixedStep << " s, data in "
      << dataDir.string() << '\n';
  engine.scenes().LoadNow(kFirstScene);
  std::string scene = engine.scenes().ActiveSceneName();
  out << "frame 0: scene " << scene << '\n';
  for (int frame = 1; frame <= options.frames; ++frame) {
    engine.Tick(kFixedStep);
    if (engine.scenes().ActiveSceneName() != scene) {
      scene = engine.scenes().ActiveSceneName();
      out << "frame " << frame << ": scene " << scene << '\n';
    }
  }
  out << "mamori play: ran " << options.frames << " frames (" << engine.time().time() << " game seconds), scene "
      << scene << ", " << engine.world().ObjectCount() << " objects, " << engine.log().Count(LogLevel::Error)
      << " errors\n";
  engine.world().DestroyAll();
  PreferenceStore::Instance().Unbind();
  return 0;
}

}  // namespace mamori

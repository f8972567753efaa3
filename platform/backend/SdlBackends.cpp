#include "platform/backend/SdlBackends.h"

#include <dlfcn.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace mamori {
namespace {

struct Loaded {
  const SdlBackendTable* table = nullptr;
  std::string error;
  bool tried = false;
};
// Made on first use: a linked-in table registers from another file's initialiser.
Loaded& State() {
  static Loaded loaded;
  return loaded;
}

// A backend that could not be made: draws nothing and says why.
class MissingBackend : public Backend {
 public:
  explicit MissingBackend(std::string why) { error_ = std::move(why); }
  void BeginFrame() override {}
  void Present(const DrawList&) override {}
  bool ShouldQuit() const override { return false; }
  int width() const override { return 0; }
  int height() const override { return 0; }
};

#ifndef __EMSCRIPTEN__
std::filesystem::path ProgramFolder() {
  std::error_code ec;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::path() : self.parent_path();
}
#endif

const SdlBackendTable* Table() {
  Loaded& sdl = State();
  if (sdl.table || sdl.tried) return sdl.table;
  sdl.tried = true;
#ifdef __EMSCRIPTEN__
  // The browser build links the SDL code in (LinkSdlBackends.cpp); nothing is opened.
  sdl.error = "this browser build carries no SDL backends";
  return nullptr;
#else
  // Beside the program only: a module found on a search path is not ours to run.
  const std::filesystem::path folder = ProgramFolder();
  if (folder.empty()) {
    sdl.error = "cannot find the program's folder to open " + std::string(kSdlModuleFile);
    return nullptr;
  }
  const std::string file = (folder / kSdlModuleFile).string();
  void* module = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!module) {
    const char* why = dlerror();
    sdl.error = "cannot open the SDL module: " + (why ? std::string(why) : file);  // the loader's text names the file
    return nullptr;
  }
  using Entry = const SdlBackendTable* (*)();
  auto entry = reinterpret_cast<Entry>(dlsym(module, kSdlModuleEntry));
  const SdlBackendTable* table = entry ? entry() : nullptr;
  if (!table || table->abi != kSdlBackendAbi) {
    sdl.error = file + " is not this program's SDL module (" + (entry ? "another version" : "no entry") + ")";
    dlclose(module);
    return nullptr;
  }
  sdl.table = table;  // kept open for the rest of the run
  return table;
#endif
}

}  // namespace

void UseLinkedSdlBackends(const SdlBackendTable& table) {
  State().table = &table;
  State().error.clear();
}

std::unique_ptr<Backend> MakeHeadlessBackend(Engine& engine, const HeadlessDef& def) {
  if (const SdlBackendTable* table = Table()) return std::unique_ptr<Backend>(table->makeHeadless(engine, def));
  return std::make_unique<MissingBackend>(State().error);
}

std::unique_ptr<Backend> MakeWindowBackend(Engine& engine, const WindowDef& def) {
  if (const SdlBackendTable* table = Table()) return std::unique_ptr<Backend>(table->makeWindow(engine, def));
  return std::make_unique<MissingBackend>(State().error);
}

bool SdlDisplayPresent() {
#ifndef __EMSCRIPTEN__
  // Without a display named there is nothing to open the module for.
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  if (!(x11 && *x11) && !(wayland && *wayland)) return false;
#endif
  const SdlBackendTable* table = Table();
  return table && table->displayPresent();
}

bool SdlOpenUrl(const std::string& url) {
  const SdlBackendTable* table = Table();
  return table && table->openUrl(url.c_str());
}

std::string SdlBackendsError() {
  Table();
  return State().error;
}

}  // namespace mamori

#pragma once
// The window, the picture surface and opening a link: the parts of the
// platform that need SDL and its libraries. They live in a shared module
// beside the program, opened on the first call, so that a run that draws
// nothing (autoplay, campaign, save) never loads SDL and the seventy-odd
// libraries behind it. A program that links the SDL code in (the tests and
// benchmarks) hands its table over instead and nothing is opened.
#include <memory>
#include <string>

#include "platform/backend/Backend.h"

namespace mamori {

class Engine;

// What the module gives. Changing it changes kSdlBackendAbi.
struct SdlBackendTable {
  int abi;
  Backend* (*makeHeadless)(Engine& engine, const HeadlessDef& def);
  Backend* (*makeWindow)(Engine& engine, const WindowDef& def);
  bool (*displayPresent)();
  bool (*openUrl)(const char* url);
};
inline constexpr int kSdlBackendAbi = 1;
inline constexpr const char* kSdlModuleFile = "libmamori_sdl.so";
inline constexpr const char* kSdlModuleEntry = "mamori_sdl_backends";

// For programs that link the SDL code in; before the first call below.
void UseLinkedSdlBackends(const SdlBackendTable& table);

// Never null: when the module cannot be opened the backend's error() says why.
std::unique_ptr<Backend> MakeHeadlessBackend(Engine& engine, const HeadlessDef& def = {});
std::unique_ptr<Backend> MakeWindowBackend(Engine& engine, const WindowDef& def = {});
// A display is named and SDL's video starts on it.
bool SdlDisplayPresent();
// Opens the link in the desktop's browser; false when it could not.
bool SdlOpenUrl(const std::string& url);
// Why the module could not be opened; empty when it was (or is linked in).
std::string SdlBackendsError();

}  // namespace mamori

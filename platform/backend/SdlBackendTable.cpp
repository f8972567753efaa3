/*
 * Wraps the SDL backends, the display test and link opening in plain functions and gathers them in
 * one constant table. Linked-in programs and the module's entry get the same table.
 */
#include "platform/backend/SdlBackendTable.h"

#include <SDL.h>

#include "platform/backend/HeadlessBackend.h"
#include "platform/backend/WindowBackend.h"

namespace mamori {
namespace {

// The caller owns the new backend.
Backend* MakeHeadless(Engine& engine, const HeadlessDef& def) { return new HeadlessBackend(engine, def); }
Backend* MakeWindow(Engine& engine, const WindowDef& def) { return new WindowBackend(engine, def); }
bool DisplayPresent() { return WindowBackend::DisplayPresent(); }
bool OpenUrl(const char* url) { return SDL_OpenURL(url) == 0; }

// The values go by position, so their order must follow the fields of SdlBackendTable.
constexpr SdlBackendTable kTable{kSdlBackendAbi, MakeHeadless, MakeWindow, DisplayPresent, OpenUrl};

}  // namespace

const SdlBackendTable& SdlBackendTableLinked() { return kTable; }

}  // namespace mamori

// The module's entry, looked up by name when the module is opened.
extern "C" __attribute__((visibility("default"))) const mamori::SdlBackendTable* mamori_sdl_backends() {
  return &mamori::SdlBackendTableLinked();
}

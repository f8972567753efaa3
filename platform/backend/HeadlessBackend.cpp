#include "platform/backend/HeadlessBackend.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include <SDL.h>
#include <SDL_image.h>

#include "platform/backend/SdlDrawer.h"
#include "platform/core/Engine.h"
#include "platform/core/Files.h"
#include "platform/input/Pointer.h"
#include "platform/render/Screen.h"

namespace mamori {

HeadlessBackend::HeadlessBackend(Engine& engine, HeadlessDef def)
    : engine_(engine), width_(def.width), height_(def.height) {
  // Nothing here needs a video driver; this only keeps a later SDL_Init
  // from failing on a machine without a display.
  // (A browser has one video driver, its canvas's.)
#ifndef __EMSCRIPTEN__
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_DEFAULT);
#endif

  images_ = std::make_unique<ImageCache>(engine.log(), ImageCacheDef{def.assets.contentDir, def.assets.svgScale});
  fonts_ = std::make_unique<FontCache>(engine.log(), def.assets.font);
  if (width_ < 1 || height_ < 1 || width_ > kMaxSide || height_ > kMaxSide) {
    error_ = "headless surface size " + std::to_string(width_) + "x" + std::to_string(height_) +
             " is outside 1.." + std::to_string(kMaxSide);
  }
}

bool HeadlessBackend::MakeSurface() {
  if (renderer_) return true;
  if (!error_.empty()) return false;
  surface_ = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_ARGB8888);
  if (surface_) renderer_ = SDL_CreateSoftwareRenderer(surface_);
  if (!renderer_) {
    error_ = std::string("cannot make a ") + std::to_string(width_) + "x" + std::to_string(height_) +
             " software surface: " + SDL_GetError();
    return false;
  }
  drawer_ = std::make_unique<SdlDrawer>(renderer_, *images_, *fonts_, engine_.log());
  return true;
}

HeadlessBackend::~HeadlessBackend() {
  drawer_.reset();  // its textures belong to the renderer
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (surface_) SDL_FreeSurface(surface_);
}

void HeadlessBackend::BeginFrame() {
  Screen& screen = engine_.Service<Screen>();
  screen.width = width_;
  screen.height = height_;
  engine_.Service<Pointer>().BeginFrame();
}

void HeadlessBackend::Present(const DrawList& list) {
  if (!MakeSurface()) return;
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  drawer_->Draw(list);
  // Flushes the renderer's queue into the surface.
  SDL_RenderPresent(renderer_);
}

namespace {

// An SDL stream that appends whatever is written to a string; the encoder
// only writes forward and may ask where it is.
std::string& OutputOf(SDL_RWops* rw) { return *static_cast<std::string*>(rw->hidden.unknown.data1); }
Sint64 SDLCALL OutputSize(SDL_RWops* rw) { return static_cast<Sint64>(OutputOf(rw).size()); }
Sint64 SDLCALL OutputSeek(SDL_RWops* rw, Sint64 offset, int whence) {
  const auto end = static_cast<Sint64>(OutputOf(rw).size());
  if (offset == 0 && (whence == RW_SEEK_CUR || whence == RW_SEEK_END)) return end;
  if (whence == RW_SEEK_SET && offset == end) return end;
  return SDL_SetError("a PNG in memory is written forward only");
}
size_t SDLCALL OutputRead(SDL_RWops*, void*, size_t, size_t) { return 0; }
size_t SDLCALL OutputWrite(SDL_RWops* rw, const void* data, size_t size, size_t count) {
  OutputOf(rw).append(static_cast<const char*>(data), size * count);
  return count;
}
int SDLCALL OutputClose(SDL_RWops* rw) {
  SDL_FreeRW(rw);
  return 0;
}

}  // namespace

Status HeadlessBackend::SavePng(const std::string& path) const {
  if (!surface_) return Error{"cannot save " + path + ": " + (error_.empty() ? "nothing was drawn yet" : error_)};
  // Encoded in memory and written whole through the atomic write: a full disk
  // leaves the older picture as it was, and only a regular file is replaced.
  std::string png;
  SDL_RWops* rw = SDL_AllocRW();
  if (!rw) return Error{"cannot write " + path + ": " + SDL_GetError()};
  rw->type = SDL_RWOPS_UNKNOWN;
  rw->hidden.unknown.data1 = &png;
  rw->size = OutputSize;
  rw->seek = OutputSeek;
  rw->read = OutputRead;
  rw->write = OutputWrite;
  rw->close = OutputClose;
  const int encoded = IMG_SavePNG_RW(surface_, rw, 1);
  if (encoded != 0) return Error{"cannot write " + path + ": " + IMG_GetError()};
  return Files::WriteAllTextAtomic(path, png, /*createFolders=*/false);
}

HeadlessBackend::Rgba HeadlessBackend::Pixel(int x, int y) const {
  if (!surface_ || x < 0 || y < 0 || x >= width_ || y >= height_) return {};
  const auto* row = static_cast<const uint8_t*>(surface_->pixels) + static_cast<ptrdiff_t>(y) * surface_->pitch;
  Uint32 value;
  SDL_memcpy(&value, row + static_cast<ptrdiff_t>(x) * 4, 4);
  Rgba p;
  SDL_GetRGBA(value, surface_->format, &p.r, &p.g, &p.b, &p.a);
  return p;
}

}  // namespace mamori

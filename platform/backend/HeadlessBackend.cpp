#include "platform/backend/HeadlessBackend.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include <SDL.h>
#include <SDL_image.h>

#include "platform/backend/SdlDrawer.h"
#include "platform/core/Engine.h"
#include "platform/input/Pointer.h"
#include "platform/render/Screen.h"

namespace mamori {

HeadlessBackend::HeadlessBackend(Engine& engine, HeadlessDef def)
    : engine_(engine), width_(def.width), height_(def.height) {
  // Nothing here needs a video driver; this only keeps a later SDL_Init
  // from failing on a machine without a display.
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_DEFAULT);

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

std::string HeadlessBackend::SavePng(const std::string& path) const {
  if (!surface_) return "cannot save " + path + ": " + (error_.empty() ? "nothing was drawn yet" : error_);
  // Written beside and renamed over, so that a failed write leaves an older picture whole.
  const std::string temporary = path + ".tmp";
  if (IMG_SavePNG(surface_, temporary.c_str()) != 0) {
    std::string why = IMG_GetError();
    std::error_code ec;
    std::filesystem::remove(temporary, ec);
    return "cannot write " + path + ": " + why;
  }
  std::error_code ec;
  std::filesystem::rename(temporary, path, ec);
  if (ec) {
    const std::string why = ec.message();
    std::filesystem::remove(temporary, ec);
    return "cannot write " + path + ": " + why;
  }
  return {};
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

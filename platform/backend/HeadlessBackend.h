#pragma once
// Draws into an SDL software surface of a fixed size, with no window and no
// video driver; saves the picture as PNG. The surface is made at the first
// Present, so a run that asks for no picture has none. Input comes only from
// what the caller puts into the Pointer. Used by tests, benchmarks and screenshots.
#include <memory>
#include <string>

#include "platform/backend/Backend.h"
#include "platform/backend/FontCache.h"
#include "platform/backend/ImageCache.h"
#include "platform/backend/SdlLibraries.h"
#include "platform/render/Color.h"

struct SDL_Surface;
struct SDL_Renderer;

namespace mamori {

class SdlDrawer;

class HeadlessBackend : public Backend {
 public:
  static constexpr int kMaxSide = 16384;

  HeadlessBackend(Engine& engine, HeadlessDef def = {});
  ~HeadlessBackend() override;

  void BeginFrame() override;
  void Present(const DrawList& list) override;
  bool ShouldQuit() const override { return false; }

  // Writes the last presented picture through the atomic write (a regular
  // file or nothing is replaced; a failed write keeps the old picture).
  // Returns an error text naming the path (also when nothing was presented),
  // empty on success.
  Status SavePng(const std::string& path) const override;

  int width() const override { return width_; }
  int height() const override { return height_; }
  // The picture's pixel at (x, y); transparent black outside the picture or before the first Present.
  struct Rgba {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    bool operator==(const Rgba&) const = default;
  };
  Rgba Pixel(int x, int y) const;
  SDL_Surface* surface() const { return surface_; }  // null before the first Present

  ImageCache& images() { return *images_; }
  FontCache& fonts() { return *fonts_; }

 private:
  bool MakeSurface();  // false when it cannot be made (see error())

  SdlLibraries libraries_;
  Engine& engine_;
  int width_, height_;
  std::unique_ptr<ImageCache> images_;
  std::unique_ptr<FontCache> fonts_;
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<SdlDrawer> drawer_;
};

}  // namespace mamori

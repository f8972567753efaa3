#pragma once
// Images (SVG or PNG) by path, read and rasterised once by SDL2_image and kept
// as surfaces; owned by a backend, whose drawer makes textures from them.
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/backend/SdlLibraries.h"

struct SDL_Surface;

namespace mamori {

class Log;

struct ImageCacheDef {
  std::filesystem::path contentDir;  // empty: FindContentDir()
  // SVGs are rasterised at their declared size times this (sharper art costs memory)...
  float svgScale = 1;
  // ...shrunk to fit this many pixels a side, their shape kept: no art is drawn
  // larger, and a declaration far beyond it (a broken or hostile file) costs nothing.
  int maxSvgSide = 4096;
};

class ImageCache {
 public:
  struct Image {
    SDL_Surface* surface = nullptr;  // ARGB8888, owned by the cache; never null
    bool placeholder = false;        // the file was missing or broken
  };

  ImageCache(Log& log, ImageCacheDef def = {});
  ~ImageCache();
  ImageCache(const ImageCache&) = delete;
  ImageCache& operator=(const ImageCache&) = delete;

  // The image at `path`, relative to the content folder (or absolute). A
  // missing or broken file is logged once, naming the path, and gives a
  // magenta checker so that it shows on screen.
  const Image& Get(const std::string& path);

  const std::filesystem::path& contentDir() const { return contentDir_; }
  std::filesystem::path Resolve(const std::string& path) const;
  size_t size() const { return images_.size(); }

 private:
  struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const;
  };
  using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;
  struct Entry {
    SurfacePtr surface;
    Image image;
  };

  SurfacePtr Load(const std::string& path, std::string& error) const;
  SDL_Surface* Placeholder();

  SdlLibraries libraries_;
  Log& log_;
  std::filesystem::path contentDir_;
  float svgScale_;
  int maxSvgSide_;
  std::unordered_map<std::string, Entry> images_;
  SurfacePtr placeholder_;
};

}  // namespace mamori

/*
 * Turns an image path into an ARGB8888 surface once and hands out the same entry for every later
 * request. On a miss, Get has Load resolve, check, read and decode the file, and stores the result
 * under the path as the caller wrote it. A failed load is logged and stored too, pointing at the
 * shared checker, so a broken file is neither read nor logged again. Entries are never dropped, so
 * the pointers handed out hold as long as the cache does.
 */
#include "platform/backend/ImageCache.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <string_view>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

#include <SDL.h>
#include <SDL_image.h>

#include "platform/backend/ContentDir.h"
#include "platform/backend/SvgSize.h"
#include "platform/core/Log.h"

namespace mamori {
namespace {

constexpr int kMaxSide = 8192;  // beyond this a texture may not be creatable
// Art is small; a file this large is not art, and reading it would stall the frame.
constexpr std::uintmax_t kMaxFileBytes = 32u << 20;
constexpr int kCheckerCells = 4;
constexpr int kCheckerCell = 4;

// Compares the last four characters without regard to case, so "a.SVG" counts. The length test
// comes first because size() - 4 would wrap around on a shorter path.
bool EndsWithSvg(const std::string& path) {
  if (path.size() < 4) return false;
  std::string ext = path.substr(path.size() - 4);
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  return ext == ".svg";
}

// Closes the RWops when the load is done: the SVG readers leave it open.
struct RwCloser {
  SDL_RWops* rw;
  ~RwCloser() {
    if (rw) SDL_RWclose(rw);
  }
};

}  // namespace

// The only place surfaces are freed; unique_ptr does not call it for null.
void ImageCache::SurfaceDeleter::operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }

// A scale that is zero, negative or not a number becomes 1, and the side limit is brought into 1
// to kMaxSide, so Load can use both unchecked.
ImageCache::ImageCache(Log& log, ImageCacheDef def)
    : log_(log),
      contentDir_(def.contentDir.empty() ? FindContentDir() : def.contentDir),
      svgScale_(def.svgScale > 0 ? def.svgScale : 1),
      maxSvgSide_(std::clamp(def.maxSvgSide, 1, kMaxSide)) {}

// Members go in reverse order of declaration: the surfaces are freed first and libraries_ is let
// go last.
ImageCache::~ImageCache() = default;

// Without a content folder a relative path is left as it is, and so is taken from the working
// directory.
std::filesystem::path ImageCache::Resolve(const std::string& path) const {
  std::filesystem::path p(path);
  if (p.is_absolute() || contentDir_.empty()) return p;
  return contentDir_ / p;
}

// The returned reference outlives later calls: unordered_map does not move its elements when it
// grows, and nothing here erases one.
const ImageCache::Image& ImageCache::Get(const std::string& path) {
  if (auto it = images_.find(path); it != images_.end()) return it->second.image;

  Entry entry;
  std::string error;
  entry.surface = Load(path, error);
  if (entry.surface) {
    entry.image.surface = entry.surface.get();
  } else {
    log_.Error("image \"" + path + "\" (" + Resolve(path).string() + "): " + error + "; drawing a placeholder");
    // The entry's own surface stays null, because placeholder_ owns the checker that all failed
    // entries share.
    entry.image.surface = Placeholder();
    entry.image.placeholder = true;
  }
  return images_.emplace(path, std::move(entry)).first->second.image;
}

// Null means failure, with `error` saying why. The cheap checks on the file come before it is read
// and decoded.
ImageCache::SurfacePtr ImageCache::Load(const std::string& path, std::string& error) const {
  if (path.empty()) {
    error = "empty path";
    return nullptr;
  }
  const std::filesystem::path file = Resolve(path);
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) {
    error = std::filesystem::exists(file, ec) ? "not a file" : "no such file";
    return nullptr;
  }
  if (const std::uintmax_t bytes = std::filesystem::file_size(file, ec); !ec && bytes > kMaxFileBytes) {
    error = "the file is " + std::to_string(bytes) + " bytes, more than an image may have (" +
            std::to_string(kMaxFileBytes) + ")";
    return nullptr;
  }
  std::ifstream in(file, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A file that could not be opened has its fail bit set without the end-of-file bit, and is
  // caught here.
  if (!in.good() && !in.eof()) {
    error = "cannot read the file";
    return nullptr;
  }
  if (bytes.empty()) {
    error = "the file is empty";
    return nullptr;
  }

  // The RWops reads straight out of `bytes`. It is declared after the vector, so it is closed
  // before that memory goes.
  RwCloser rw{SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()))};
  if (!rw.rw) {
    error = SDL_GetError();
    return nullptr;
  }
  SurfacePtr loaded;
  // Either sign is enough: the content test catches an SVG under another extension, and the name
  // sends a .svg file through the size check whatever its content.
  if (EndsWithSvg(path) || IMG_isSVG(rw.rw)) {
    // The rasteriser makes a surface of the declared size before anything can
    // clamp it, so the size is read here and asked for outright. A file without
    // one is turned away before SDL_image sees it: it leaks its parse of one.
    const SvgSize declared = ReadSvgSize(std::string_view(bytes.data(), bytes.size()));
    if (!declared.ok()) {
      error = "not a readable SVG (" + declared.error + ")";
      return nullptr;
    }
    const PixelSize raster = SvgRasterSize(declared, svgScale_, maxSvgSide_);
    loaded.reset(IMG_LoadSizedSVG_RW(rw.rw, raster.width, raster.height));
    if (!loaded) {
      const char* why = IMG_GetError();
      error = std::string("not a readable SVG") + (why && *why ? std::string(" (") + why + ")" : "");
      return nullptr;
    }
  } else {
    loaded.reset(IMG_Load_RW(rw.rw, 0));
    if (!loaded) {
      error = std::string("not a readable image (") + IMG_GetError() + ")";
      return nullptr;
    }
  }
  // For formats other than SVG this is the first look at the size, as it is known only after
  // decoding.
  if (loaded->w <= 0 || loaded->h <= 0 || loaded->w > kMaxSide || loaded->h > kMaxSide) {
    error = "unusable size " + std::to_string(loaded->w) + "x" + std::to_string(loaded->h);
    return nullptr;
  }
  if (loaded->format->format == SDL_PIXELFORMAT_ARGB8888) return loaded;
  // This makes a new surface; the decoded one is freed on return.
  SurfacePtr converted(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_ARGB8888, 0));
  if (!converted) error = std::string("cannot convert its pixels (") + SDL_GetError() + ")";
  return converted;
}

// Made at the first failure and kept: four cells of four pixels a side give a 16x16 checker.
SDL_Surface* ImageCache::Placeholder() {
  if (!placeholder_) {
    const int side = kCheckerCells * kCheckerCell;
    placeholder_.reset(SDL_CreateRGBSurfaceWithFormat(0, side, side, 32, SDL_PIXELFORMAT_ARGB8888));
    const Uint32 magenta = SDL_MapRGBA(placeholder_->format, 255, 0, 255, 255);
    const Uint32 black = SDL_MapRGBA(placeholder_->format, 0, 0, 0, 255);
    for (int cy = 0; cy < kCheckerCells; ++cy)
      for (int cx = 0; cx < kCheckerCells; ++cx) {
        SDL_Rect cell{cx * kCheckerCell, cy * kCheckerCell, kCheckerCell, kCheckerCell};
        SDL_FillRect(placeholder_.get(), &cell, (cx + cy) % 2 == 0 ? magenta : black);
      }
  }
  return placeholder_.get();
}

}  // namespace mamori

#include "platform/backend/ImageCache.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

#include <SDL.h>
#include <SDL_image.h>

#include "platform/backend/ContentDir.h"
#include "platform/core/Log.h"

namespace mamori {
namespace {

constexpr int kMaxSide = 8192;  // beyond this a texture may not be creatable
constexpr int kCheckerCells = 4;
constexpr int kCheckerCell = 4;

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

// The value of attribute `name` inside one start tag, or empty.
std::string_view Attribute(std::string_view tag, std::string_view name) {
  for (size_t at = tag.find(name); at != std::string_view::npos; at = tag.find(name, at + 1)) {
    const bool wordStart = at > 0 && std::isspace(static_cast<unsigned char>(tag[at - 1]));
    size_t i = at + name.size();
    while (i < tag.size() && std::isspace(static_cast<unsigned char>(tag[i]))) ++i;
    if (!wordStart || i >= tag.size() || tag[i] != '=') continue;
    ++i;
    while (i < tag.size() && std::isspace(static_cast<unsigned char>(tag[i]))) ++i;
    if (i >= tag.size() || (tag[i] != '"' && tag[i] != '\'')) continue;
    const size_t end = tag.find(tag[i], i + 1);
    if (end == std::string_view::npos) return {};
    return tag.substr(i + 1, end - i - 1);
  }
  return {};
}

// A length in absolute units; 0 for percentages and what does not parse.
double Length(std::string_view text) {
  std::string s(text);
  char* end = nullptr;
  const double v = std::strtod(s.c_str(), &end);
  if (end == s.c_str() || s.find('%') != std::string::npos) return 0;
  return v;
}

// SDL_image leaks its parse when an SVG has no size, so such files are
// turned away before it sees them: the root element must give a positive
// width and height or a viewBox.
bool SvgDeclaresSize(std::string_view text) {
  const size_t open = text.find("<svg");
  if (open == std::string_view::npos) return false;
  const size_t close = text.find('>', open);
  if (close == std::string_view::npos) return false;
  const std::string_view tag = text.substr(open, close - open);
  if (Length(Attribute(tag, "width")) > 0 && Length(Attribute(tag, "height")) > 0) return true;
  std::string box(Attribute(tag, "viewBox"));
  for (char& c : box)
    if (c == ',') c = ' ';
  double minX = 0, minY = 0, w = 0, h = 0;
  return std::sscanf(box.c_str(), "%lf %lf %lf %lf", &minX, &minY, &w, &h) == 4 && w > 0 && h > 0;
}

}  // namespace

void ImageCache::SurfaceDeleter::operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }

ImageCache::ImageCache(Log& log, ImageCacheDef def)
    : log_(log),
      contentDir_(def.contentDir.empty() ? FindContentDir() : def.contentDir),
      svgScale_(def.svgScale > 0 ? def.svgScale : 1) {}

ImageCache::~ImageCache() = default;

std::filesystem::path ImageCache::Resolve(const std::string& path) const {
  std::filesystem::path p(path);
  if (p.is_absolute() || contentDir_.empty()) return p;
  return contentDir_ / p;
}

const ImageCache::Image& ImageCache::Get(const std::string& path) {
  if (auto it = images_.find(path); it != images_.end()) return it->second.image;

  Entry entry;
  std::string error;
  entry.surface = Load(path, error);
  if (entry.surface) {
    entry.image.surface = entry.surface.get();
  } else {
    log_.Error("image \"" + path + "\" (" + Resolve(path).string() + "): " + error + "; drawing a placeholder");
    entry.image.surface = Placeholder();
    entry.image.placeholder = true;
  }
  return images_.emplace(path, std::move(entry)).first->second.image;
}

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
  std::ifstream in(file, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!in.good() && !in.eof()) {
    error = "cannot read the file";
    return nullptr;
  }
  if (bytes.empty()) {
    error = "the file is empty";
    return nullptr;
  }

  RwCloser rw{SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()))};
  if (!rw.rw) {
    error = SDL_GetError();
    return nullptr;
  }
  SurfacePtr loaded;
  if (EndsWithSvg(path) || IMG_isSVG(rw.rw)) {
    if (!SvgDeclaresSize(std::string_view(bytes.data(), bytes.size()))) {
      error = "not a readable SVG (no <svg> element with a width and height or a viewBox)";
      return nullptr;
    }
    SurfacePtr natural(IMG_LoadSizedSVG_RW(rw.rw, 0, 0));
    if (natural && svgScale_ != 1) {
      // The height follows the width, keeping the picture's shape.
      const int w = std::clamp(static_cast<int>(std::lround(natural->w * svgScale_)), 1, kMaxSide);
      SDL_RWseek(rw.rw, 0, RW_SEEK_SET);
      loaded.reset(IMG_LoadSizedSVG_RW(rw.rw, w, 0));
    } else {
      loaded = std::move(natural);
    }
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
  if (loaded->w <= 0 || loaded->h <= 0 || loaded->w > kMaxSide || loaded->h > kMaxSide) {
    error = "unusable size " + std::to_string(loaded->w) + "x" + std::to_string(loaded->h);
    return nullptr;
  }
  if (loaded->format->format == SDL_PIXELFORMAT_ARGB8888) return loaded;
  SurfacePtr converted(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_ARGB8888, 0));
  if (!converted) error = std::string("cannot convert its pixels (") + SDL_GetError() + ")";
  return converted;
}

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

#pragma once
// Rendered text as textures of one renderer, kept by (text, pixel size, wrap
// width, line alignment, characters shown, line spacing) and dropped least-recently-used past a bound.
// Colour is not part of the key: textures are white and drawn modulated.
// Owned by an SdlDrawer.
#include <cstddef>
#include <list>
#include <string>
#include <unordered_map>

#include "platform/backend/FontCache.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace mamori {

struct TextKey {
  std::string text;
  int pixelSize = 0;
  int wrapWidth = 0;
  TextHAlign align = TextHAlign::Left;
  int visibleCharacters = -1;  // see FontCache::Render
  float lineSpacing = 1;       // see FontCache::Render
  bool operator==(const TextKey&) const = default;
};

struct TextKeyHash {
  size_t operator()(const TextKey& k) const;
};

class TextTextureCache {
 public:
  struct Limits {
    size_t maxEntries = 512;
    size_t maxPixels = 16u << 20;  // 64 MB of ARGB
  };

  TextTextureCache(SDL_Renderer* renderer, FontCache& fonts, Limits limits);
  TextTextureCache(SDL_Renderer* renderer, FontCache& fonts) : TextTextureCache(renderer, fonts, Limits{}) {}
  ~TextTextureCache();
  TextTextureCache(const TextTextureCache&) = delete;
  TextTextureCache& operator=(const TextTextureCache&) = delete;

  // The texture for `key`, rendered on first use; null when nothing can be
  // drawn (empty text, no font). Valid until the next call.
  SDL_Texture* Get(const TextKey& key, int* width, int* height);

  size_t size() const { return order_.size(); }
  size_t pixels() const { return pixels_; }

 private:
  struct Entry {
    TextKey key;
    SDL_Texture* texture = nullptr;  // null: remembered as undrawable
    int width = 0, height = 0;
  };
  void Trim();

  SDL_Renderer* renderer_;
  FontCache& fonts_;
  Limits limits_;
  std::list<Entry> order_;  // most recently used first
  std::unordered_map<TextKey, std::list<Entry>::iterator, TextKeyHash> index_;
  size_t pixels_ = 0;
};

}  // namespace mamori

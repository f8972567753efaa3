/*
 * Turns text into textures once and hands the same texture back while its key stays cached. A list
 * holds the entries in order of use and a hash index points into it, so a hit and an eviction both
 * avoid a search. Both containers and the pixel total must change together.
 */
#include "platform/backend/TextTextureCache.h"

#include <functional>

#include <SDL.h>

namespace mamori {

size_t TextKeyHash::operator()(const TextKey& k) const {
  size_t h = std::hash<std::string>{}(k.text);
  auto mix = [&h](size_t v) { h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2); };
  mix(static_cast<size_t>(k.pixelSize));
  mix(static_cast<size_t>(k.wrapWidth));
  mix(static_cast<size_t>(k.align));
  mix(static_cast<size_t>(k.visibleCharacters));
  mix(std::hash<float>{}(k.lineSpacing));
  return h;
}

TextTextureCache::TextTextureCache(SDL_Renderer* renderer, FontCache& fonts, Limits limits)
    : renderer_(renderer), fonts_(fonts), limits_(limits) {}

// Must run while the renderer lives, since SDL_DestroyRenderer frees its textures itself.
TextTextureCache::~TextTextureCache() {
  for (Entry& e : order_)
    if (e.texture) SDL_DestroyTexture(e.texture);
}

SDL_Texture* TextTextureCache::Get(const TextKey& key, int* width, int* height) {
  if (auto it = index_.find(key); it != index_.end()) {
    // Splicing relinks the node without moving it, so the iterator kept in the index stays valid.
    order_.splice(order_.begin(), order_, it->second);
    *width = it->second->width;
    *height = it->second->height;
    return it->second->texture;
  }
  Entry entry{key};
  if (SDL_Surface* surface = fonts_.Render(key.text, key.pixelSize, key.wrapWidth, key.align, key.visibleCharacters,
                                              key.lineSpacing)) {
    entry.texture = SDL_CreateTextureFromSurface(renderer_, surface);
    entry.width = surface->w;
    entry.height = surface->h;
    SDL_FreeSurface(surface);
    if (entry.texture) SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
  }
  // A failed render adds 0 pixels but still takes an entry, so it isn't retried on each call.
  pixels_ += static_cast<size_t>(entry.width) * static_cast<size_t>(entry.height);
  order_.push_front(std::move(entry));
  index_.emplace(key, order_.begin());
  Trim();
  // Trim never drops the newest entry.
  *width = order_.front().width;
  *height = order_.front().height;
  return order_.front().texture;
}

void TextTextureCache::Trim() {
  // A lone 5000x4000 text (20,000,000 pixels) exceeds the default 16,777,216 yet stays, because
  // the caller is about to receive it.
  while (order_.size() > 1 && (order_.size() > limits_.maxEntries || pixels_ > limits_.maxPixels)) {
    Entry& last = order_.back();
    pixels_ -= static_cast<size_t>(last.width) * static_cast<size_t>(last.height);
    if (last.texture) SDL_DestroyTexture(last.texture);
    // The key lives in the list node, so the index entry goes before the node.
    index_.erase(last.key);
    order_.pop_back();
  }
}

}  // namespace mamori

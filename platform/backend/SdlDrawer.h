#pragma once
// Draws a DrawList on an SDL_Renderer: fills, quads (textured from the image
// cache, tinted, cut by their fill fraction), thick lines and text, each
// inside its clip rectangle. The same code serves the window and the
// headless surface. Owned by a backend; keeps its textures per renderer.
#include <string>
#include <unordered_map>

#include "platform/backend/FontCache.h"
#include "platform/backend/ImageCache.h"
#include "platform/backend/TextTextureCache.h"
#include "platform/render/DrawList.h"

#include <SDL_pixels.h>

struct SDL_Renderer;
struct SDL_Texture;

namespace mamori {

class Log;

class SdlDrawer {
 public:
  SdlDrawer(SDL_Renderer* renderer, ImageCache& images, FontCache& fonts, Log& log);
  ~SdlDrawer();
  SdlDrawer(const SdlDrawer&) = delete;
  SdlDrawer& operator=(const SdlDrawer&) = delete;

  // Paints the list over what is on the target (no clear, no present). A list
  // built for another size than the target's is scaled to fit it.
  void Draw(const DrawList& list);

  size_t imageTextures() const { return textures_.size(); }
  const TextTextureCache& texts() const { return texts_; }

 private:
  struct ImageTexture {
    SDL_Texture* texture = nullptr;
    bool placeholder = false;
  };
  const ImageTexture& Texture(const std::string& path);
  void DrawQuad(const DrawCommand& c);
  bool DrawUpright(SDL_Texture* texture, const std::array<glm::vec2, 4>& p, std::array<float, 4> uv,
                   SDL_Color color);
  void DrawLine(const DrawCommand& c);
  void DrawText(const DrawCommand& c);
  int FittedPixelSize(const std::string& text, int pixelSize, int width);

  SDL_Renderer* renderer_;
  ImageCache& images_;
  FontCache& fonts_;
  Log& log_;
  std::unordered_map<std::string, ImageTexture> textures_;
  TextTextureCache texts_;
  // Shrunk text sizes by (text, size, width), so a steady label is measured once.
  std::unordered_map<TextKey, int, TextKeyHash> fitted_;
};

}  // namespace mamori

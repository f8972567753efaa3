/*
 * Replays a DrawList on an SDL renderer in list order, so later commands cover earlier ones. Draw
 * sets the scale and clip, does fills itself and passes quads, lines and text to their own
 * methods. Textures are made from ImageCache surfaces on first use, kept by path and freed in the
 * destructor, so the renderer must outlive the drawer. SDL keeps colour and alpha modulation on a
 * texture between copies, so whoever draws with one sets both first. The draw blend mode is BLEND
 * between commands; code that switches to NONE must switch back.
 */
#include "platform/backend/SdlDrawer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <SDL.h>
#include <glm/geometric.hpp>

#include "platform/core/Log.h"

namespace mamori {
namespace {

// Corners run round the quad, so the two triangles share the diagonal from corner 0 to corner 2.
constexpr int kQuadIndices[6] = {0, 1, 2, 0, 2, 3};

// Clamped before the conversion, since 1.2 would become 306 and wrap to 50 in a Uint8. 0.5 gives
// 127.5, rounded to 128.
Uint8 Channel(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
SDL_Color ToSdl(const Color& c) { return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)}; }

// Pixel edges of a clip rectangle; false when nothing of it is left.
bool ClipPixels(const Rect& r, SDL_Rect& out) {
  // Edges are rounded, not sizes, so clips that share an edge neither overlap nor leave a gap:
  // edges at 10.4 and 15.7 become 10 and 16, six pixels, though their distance of 5.3 would round
  // to 5.
  const long x0 = std::lround(r.x), y0 = std::lround(r.y);
  const long x1 = std::lround(r.xMax()), y1 = std::lround(r.yMax());
  if (x1 <= x0 || y1 <= y0) return false;
  out = {static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0), static_cast<int>(y1 - y0)};
  return true;
}

// A quarter turn that keeps the length, so a unit direction gives a unit normal.
glm::vec2 Perp(glm::vec2 d) { return {-d.y, d.x}; }

}  // namespace

SdlDrawer::SdlDrawer(SDL_Renderer* renderer, ImageCache& images, FontCache& fonts, Log& log)
    : renderer_(renderer), images_(images), fonts_(fonts), log_(log), texts_(renderer, fonts) {}

// Failed textures stay in the map as null, hence the test.
SdlDrawer::~SdlDrawer() {
  for (auto& [path, t] : textures_)
    if (t.texture) SDL_DestroyTexture(t.texture);
}

// A failure is stored like a success, so it is tried and logged once per path, not once per frame.
const SdlDrawer::ImageTexture& SdlDrawer::Texture(const std::string& path) {
  if (auto it = textures_.find(path); it != textures_.end()) return it->second;
  const ImageCache::Image& image = images_.Get(path);
  ImageTexture t{SDL_CreateTextureFromSurface(renderer_, image.surface), image.placeholder};
  if (!t.texture) {
    log_.Error("image \"" + path + "\": cannot make a texture (" + SDL_GetError() + "); not drawn");
  } else {
    SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND);
    // The checker stays crisp; art is smoothed.
    SDL_SetTextureScaleMode(t.texture, t.placeholder ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
  }
  return textures_.emplace(path, t).first->second;
}

void SdlDrawer::Draw(const DrawList& list) {
  int outW = 0, outH = 0;
  SDL_GetRendererOutputSize(renderer_, &outW, &outH);
  // A list laid out for 800x600 on a 1600x1200 output is drawn at scale 2. A list without a size
  // is drawn unscaled, which also avoids dividing by zero.
  const bool scaled = list.width > 0 && list.height > 0 && (list.width != outW || list.height != outH);
  if (scaled)
    SDL_RenderSetScale(renderer_, static_cast<float>(outW) / list.width, static_cast<float>(outH) / list.height);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);

  // These mirror the renderer's clip, so that a run of commands with the same clip sets it once.
  bool clipOn = false;
  SDL_Rect clipNow{};
  for (const DrawCommand& c : list.commands()) {
    if (c.clipped) {
      SDL_Rect clip;
      // Skips the whole command and leaves the renderer's clip and its mirror as they were, still
      // in step.
      if (!ClipPixels(c.clip, clip)) continue;
      if (!clipOn || !SDL_RectEquals(&clip, &clipNow)) {
        SDL_RenderSetClipRect(renderer_, &clip);
        clipOn = true;
        clipNow = clip;
      }
    } else if (clipOn) {
      SDL_RenderSetClipRect(renderer_, nullptr);
      clipOn = false;
    }

    switch (c.kind) {
      case DrawKind::Fill: {
        const SDL_Color col = ToSdl(c.color);
        if (col.a == 0) break;
        // Opaque fills (camera clears) are plain copies, several times faster in software.
        SDL_SetRenderDrawBlendMode(renderer_, col.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer_, col.r, col.g, col.b, col.a);
        // A null rectangle means the whole target, cut only by the clip in force.
        SDL_RenderFillRect(renderer_, nullptr);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        break;
      }
      case DrawKind::Quad: DrawQuad(c); break;
      case DrawKind::Line: DrawLine(c); break;
      case DrawKind::Text: DrawText(c); break;
    }
  }
  // The next Draw assumes that no clip is set and touches the scale only when sizes differ, so
  // neither may be left behind.
  if (clipOn) SDL_RenderSetClipRect(renderer_, nullptr);
  if (scaled) SDL_RenderSetScale(renderer_, 1, 1);
}

void SdlDrawer::DrawQuad(const DrawCommand& c) {
  const float fill = std::min(c.fill, 1.0f);
  // Written as a negation so that a NaN fill is rejected too.
  if (!(fill > 0) || c.color.a <= 0) return;

  SDL_Texture* texture = nullptr;
  std::array<float, 4> uv = c.uv;
  SDL_Color color = ToSdl(c.color);
  if (!c.image.empty()) {
    const ImageTexture& t = Texture(c.image);
    if (!t.texture) return;
    texture = t.texture;
    if (t.placeholder) {
      // The whole checker, untinted, so that it cannot be mistaken for art.
      uv = {0, 0, 1, 1};
      color = {255, 255, 255, color.a};
    }
  }

  // Filled from the left: the right edge moves in, and the image with it.
  std::array<glm::vec2, 4> p = c.corners;
  // The image is cropped, not squeezed: at fill 0.25 a quad from x 0 to 200 with u from 0 to 1
  // ends at x 50 and u 0.25. Moving the corners along their own edges keeps this right for rotated
  // quads.
  float u1 = uv[2];
  if (fill < 1) {
    p[1] = p[0] + (p[1] - p[0]) * fill;
    p[2] = p[3] + (p[2] - p[3]) * fill;
    u1 = uv[0] + (uv[2] - uv[0]) * fill;
  }
  if (texture && DrawUpright(texture, p, {uv[0], uv[1], u1, uv[3]}, color)) return;

  const float u[4] = {uv[0], u1, u1, uv[0]};
  const float v[4] = {uv[1], uv[1], uv[3], uv[3]};
  SDL_Vertex vertices[4];
  for (int i = 0; i < 4; ++i) vertices[i] = {{p[i].x, p[i].y}, color, {u[i], v[i]}};
  if (texture) {
    // The vertex colours tint; a modulation left by an upright copy must not.
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
  }
  // Without a texture, SDL blends geometry by the renderer's draw blend mode; an opaque colour
  // needs no blending.
  const bool opaque = !texture && color.a == 255;
  if (opaque) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_RenderGeometry(renderer_, texture, vertices, 4, kQuadIndices, 6);
  if (opaque) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

// An upright, unmirrored textured quad is a copy of a texture region, which
// the software renderer does much faster than two triangles.
bool SdlDrawer::DrawUpright(SDL_Texture* texture, const std::array<glm::vec2, 4>& p, std::array<float, 4> uv,
                            SDL_Color color) {
  // Exact comparison is intended: the slightest rotation or skew has to go through the triangles.
  if (p[0].y != p[1].y || p[1].x != p[2].x || p[2].y != p[3].y || p[3].x != p[0].x) return false;
  int tw = 0, th = 0;
  SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
  const SDL_Rect src{static_cast<int>(std::lround(uv[0] * tw)), static_cast<int>(std::lround(uv[1] * th)),
                     static_cast<int>(std::lround((uv[2] - uv[0]) * tw)),
                     static_cast<int>(std::lround((uv[3] - uv[1]) * th))};
  const SDL_FRect dst{p[0].x, p[0].y, p[1].x - p[0].x, p[3].y - p[0].y};
  // Mirrored quads or regions come out negative here, and a region under half a texel rounds to 0.
  // Returning false hands them to DrawQuad's triangles.
  if (src.w <= 0 || src.h <= 0 || dst.w <= 0 || dst.h <= 0) return false;
  SDL_SetTextureColorMod(texture, color.r, color.g, color.b);
  SDL_SetTextureAlphaMod(texture, color.a);
  SDL_RenderCopyF(renderer_, texture, &src, &dst);
  return true;
}

void SdlDrawer::DrawLine(const DrawCommand& c) {
  if (c.color.a <= 0) return;
  std::vector<glm::vec2> pts;
  // Repeated points are dropped because normalising a zero-length segment below would give NaN.
  pts.reserve(c.points.size());
  for (const glm::vec2& p : c.points)
    if (pts.empty() || glm::distance(pts.back(), p) > 1e-4f) pts.push_back(p);
  if (pts.size() < 2) return;

  // Thinner than a pixel would fall between pixel centres and vanish.
  const float half = std::max(c.width, 1.0f) * 0.5f;
  const SDL_Color color = ToSdl(c.color);
  const size_t n = pts.size();
  std::vector<SDL_Vertex> vertices(2 * n);
  std::vector<int> indices;
  indices.reserve(6 * (n - 1));
  for (size_t i = 0; i < n; ++i) {
    glm::vec2 offset;
    const glm::vec2 nPrev = i > 0 ? Perp(glm::normalize(pts[i] - pts[i - 1])) : glm::vec2(0);
    const glm::vec2 nNext = i + 1 < n ? Perp(glm::normalize(pts[i + 1] - pts[i])) : glm::vec2(0);
    if (i == 0) {
      offset = nNext * half;
    } else if (i + 1 == n) {
      offset = nPrev * half;
    } else {
      // Mitred joint, its length limited so that sharp turns do not spike.
      const glm::vec2 sum = nPrev + nNext;
      // On a full reversal the two normals cancel and their sum has no direction, so the previous
      // normal stands in.
      const glm::vec2 miter = glm::length(sum) > 1e-3f ? glm::normalize(sum) : nPrev;
      // The dot product is the cosine of half the turn. A right angle gives 0.707 and an offset of
      // 1.41 times half; the floor of 0.25 caps it at 4 times half.
      offset = miter * (half / std::max(glm::dot(miter, nPrev), 0.25f));
    }
    const glm::vec2 a = pts[i] + offset, b = pts[i] - offset;
    vertices[2 * i] = {{a.x, a.y}, color, {0, 0}};
    vertices[2 * i + 1] = {{b.x, b.y}, color, {0, 0}};
  }
  for (int i = 0; i + 1 < static_cast<int>(n); ++i) {
    const int k = 2 * i;
    // Neighbouring segments share the vertex pair at their joint, so no gap opens: segment 1 uses
    // vertices 2, 3, 4 and 3, 5, 4.
    indices.insert(indices.end(), {k, k + 1, k + 2, k + 1, k + 3, k + 2});
  }
  SDL_RenderGeometry(renderer_, nullptr, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                     static_cast<int>(indices.size()));
}

// The size, at most `pixelSize`, at which the widest line is no wider than `width`.
int SdlDrawer::FittedPixelSize(const std::string& text, int pixelSize, int width) {
  if (width < 1) return pixelSize;
  TextKey key{text, pixelSize, width};
  if (auto it = fitted_.find(key); it != fitted_.end()) return it->second;
  int size = pixelSize;
  // Widths grow about in proportion to the size: a step or two finds it.
  for (int w = fonts_.Width(text, size); w > width && size > 1; w = fonts_.Width(text, size))
    size = std::clamp(static_cast<int>(static_cast<int64_t>(size) * width / w), 1, size - 1);
  // Dropping everything is enough to bound the memory, as an entry can be worked out again.
  if (fitted_.size() >= 1024) fitted_.clear();
  fitted_.emplace(std::move(key), size);
  return size;
}

void SdlDrawer::DrawText(const DrawCommand& c) {
  if (c.text.empty() || c.color.a <= 0) return;
  // The alignments are numbered row by row: 5 is column 2, row 1, so right and middle.
  const int column = static_cast<int>(c.align) % 3;  // left, centre, right
  const int row = static_cast<int>(c.align) / 3;     // upper, middle, lower
  int pixelSize = static_cast<int>(std::lround(c.fontSize));
  if (c.shrinkToFit && pixelSize >= 1)
    pixelSize = FittedPixelSize(c.text, pixelSize, static_cast<int>(std::floor(c.size.x)));
  // Shrinking wins over wrapping: such text gets wrap width 0 and breaks only at its own line
  // feeds.
  TextKey key{c.text, pixelSize,
              c.wrap && !c.shrinkToFit && c.size.x >= 1 ? static_cast<int>(std::lround(c.size.x)) : 0,
              column == 0 ? TextHAlign::Left : column == 1 ? TextHAlign::Center : TextHAlign::Right,
              c.visibleCharacters, c.lineSpacing};
  if (key.pixelSize < 1) return;
  int w = 0, h = 0;
  SDL_Texture* texture = texts_.Get(key, &w, &h);
  if (!texture) return;

  const glm::vec2 box = c.corners[0];
  // Text larger than its box overhangs instead of being cut: centred, 140 pixels in a box of 100
  // start 20 to the left of it.
  const float x = box.x + (column == 0 ? 0 : column == 1 ? (c.size.x - w) * 0.5f : c.size.x - w);
  const float y = box.y + (row == 0 ? 0 : row == 1 ? (c.size.y - h) * 0.5f : c.size.y - h);
  // Whole pixels keep the glyphs sharp.
  const SDL_FRect dst{std::round(x), std::round(y), static_cast<float>(w), static_cast<float>(h)};
  const SDL_Color col = ToSdl(c.color);
  // The rendered text is white and colour is not in the key, so a colour change or fade asks for
  // the same texture.
  SDL_SetTextureColorMod(texture, col.r, col.g, col.b);
  SDL_SetTextureAlphaMod(texture, col.a);
  SDL_RenderCopyF(renderer_, texture, nullptr, &dst);
}

}  // namespace mamori

#pragma once
// One frame's drawing, independent of any backend: coloured and textured
// quads, lines and text runs in screen pixels, in painting order, each with an
// optional clip rectangle. Built by the render system, drawn by a backend.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/render/Color.h"
#include "platform/render/ImagePath.h"
#include "platform/render/LinePoints.h"
#include "platform/render/Rect.h"

namespace mamori {

enum class DrawKind : uint8_t {
  Fill,   // the clip rectangle (or the whole target) filled with `color`: camera clears, bars
  Quad,   // four corners, `color`, textured when `image` is set
  Line,   // a strip through `points`, `width` pixels wide
  Text,   // `text` laid out in the box given by `corners[0]` and `size`
};

enum class TextAlign : uint8_t { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight,
                                 LowerLeft, LowerCenter, LowerRight };

// The plain values of a command, apart so that a reused command is reset in one assignment.
struct DrawCommandValues {
  DrawKind kind = DrawKind::Quad;
  Color color;
  bool clipped = false;
  Rect clip;  // screen pixels; used when `clipped`

  // Quad: top-left, top-right, bottom-right, bottom-left, in screen pixels.
  std::array<glm::vec2, 4> corners{};
  // Textured quads: the region of the image (see DrawCommand::image) in
  // normalised coordinates (u0, v0, u1, v1; v grows downwards).
  std::array<float, 4> uv{0, 0, 1, 1};
  // Image fill (0..1) for filled images: the fraction of the quad drawn from
  // the left; 1 draws all of it.
  float fill = 1;

  // Line: the strip's width in pixels (its points are DrawCommand::points).
  float width = 1;

  // Text (DrawCommand::text): font size in pixels, box size (wrapping at its
  // width when `wrap`), alignment inside the box.
  float fontSize = 32;
  glm::vec2 size{0, 0};
  TextAlign align = TextAlign::MiddleCenter;
  bool wrap = true;
  // Text: drawn at a smaller size where the widest line is wider than the box.
  bool shrinkToFit = false;
  // Text: distance between lines as a multiple of the font's own.
  float lineSpacing = 1;
  // Text: how many code points from the start are drawn, each where it sits
  // in the layout of the whole text; negative draws the whole text.
  int visibleCharacters = -1;
};

struct DrawCommand : DrawCommandValues {
  // Textured quads: the image's path, as given to the image cache.
  ImagePath image;
  // Line: the strip's points in screen pixels.
  ScreenLinePoints points;
  // Text: UTF-8, laid out in the box given by `corners[0]` and `size`.
  std::string text;
};

class DrawList {
 public:
  // Keeps the commands' storage: the next frame's commands reuse the strings
  // and point lists of this one's, so a steady scene allocates nothing.
  void Clear() {
    size_ = 0;
    defaults_ = DrawCommandValues{};
  }
  // Commands added from now on start clipped to `clip`; null: unclipped.
  void SetDefaultClip(const Rect* clip) {
    defaults_.clipped = clip != nullptr;
    defaults_.clip = clip ? *clip : Rect{};
  }
  // A command with every field at its default, clipped as SetDefaultClip said.
  DrawCommand& Add(DrawKind kind) {
    if (size_ == commands_.size()) {
      commands_.emplace_back();
    } else {
      // Back to the defaults field by field: building a whole default command
      // and moving the storage back in cost more than the drawing itself.
      DrawCommand& old = commands_[size_];
      old.image.clear();
      old.text.clear();
      old.points.clear();
    }
    DrawCommand& c = commands_[size_++];
    static_cast<DrawCommandValues&>(c) = defaults_;
    c.kind = kind;
    return c;
  }
  std::span<const DrawCommand> commands() const { return {commands_.data(), size_}; }
  size_t size() const { return size_; }
  DrawCommand& at(size_t i) { return commands_[i]; }

  // Target size in pixels the list was built for.
  int width = 1920;
  int height = 1080;

 private:
  std::vector<DrawCommand> commands_;  // the first size_ are this frame's
  size_t size_ = 0;
  DrawCommandValues defaults_;
};

}  // namespace mamori

#include "platform/render/TextMesh.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Transform.h"

namespace mamori {
namespace {

// The anchor's place in the box: 0 left/top, 0.5 centre, 1 right/bottom.
glm::vec2 AnchorFraction(TextAlign a) {
  int i = static_cast<int>(a);
  return {0.5f * static_cast<float>(i % 3), 0.5f * static_cast<float>(i / 3)};
}

}  // namespace

bool TextMesh::Prepare(const RenderView& view, float& sortDepth) {
  if (text.empty()) return false;
  glm::vec3 p = view.projection.WorldToScreen(transform().position());
  sortDepth = p.y;
  pixelSize_ = fontSize * std::abs(transform().lossyScale().y) * view.projection.pixelsPerUnit;
  // The backend measures the glyphs; the box only has to hold them. No glyph
  // is wider than one em (CJK ones are about that), lines are about 1.25 em apart.
  int lines = 1, longest = 0, current = 0;
  for (unsigned char ch : text) {
    if (ch == '\n') {
      ++lines;
      current = 0;
    } else if ((ch & 0xC0) != 0x80) {
      longest = std::max(longest, ++current);
    }
  }
  boxSize_ = {pixelSize_ * static_cast<float>(std::max(longest, 1)), pixelSize_ * 1.25f * static_cast<float>(lines)};
  boxMin_ = glm::vec2(p) - boxSize_ * AnchorFraction(anchor);
  return view.Overlaps(boxMin_.x, boxMin_.y, boxMin_.x + boxSize_.x, boxMin_.y + boxSize_.y);
}

void TextMesh::Draw(DrawList& list, const RenderView&) {
  DrawCommand& c = list.Add(DrawKind::Text);
  c.color = color;
  c.text = text;
  c.fontSize = pixelSize_;
  c.corners[0] = boxMin_;
  c.size = boxSize_;
  c.align = anchor;
  c.wrap = false;
}

}  // namespace mamori

#pragma once
// A UI text label: UTF-8 text (Japanese included) of a font size in canvas
// units, coloured, aligned in its rectangle and wrapped at its width.
// A component on a UI object; the pointer passes through unless asked.
#include <string>

#include "platform/ui/Graphic.h"

namespace mamori {

class Text : public Graphic {
 public:
  Text() { raycastTarget = false; }

  std::string text;
  float fontSize = 32;  // canvas units; scaled to pixels with the canvas
  TextAlign alignment = TextAlign::UpperLeft;
  bool wrap = true;  // false lets long lines run past the rectangle
  // Drawn smaller (never larger) where its widest line would not fit the
  // rectangle's width, and then not wrapped: a number of any length stays on
  // its line in its box.
  bool shrinkToFit = false;
  // Distance between lines as a multiple of the font's own; a font whose
  // lines nearly touch reads better a little apart.
  float lineSpacing = 1;
  // How many code points of `text` are drawn, laid out where they sit in the
  // whole text (a reveal never reflows); negative draws all of it.
  int visibleCharacters = -1;

  void Draw(const CanvasDrawContext& context) const override;
};

}  // namespace mamori

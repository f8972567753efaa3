#pragma once
// What the pointer meets on the screen now: every graphic of the drawn
// canvases, top-most first as the event system raycasts, with the part of
// the screen it covers (inside its masks and its canvas's viewport) and the
// component a press on it would go to. For checks of a screen's layout
// (tests, debug tools); nothing here changes the screen. Rectangles only: a
// hole that lets touches through (a cut-out) is not cut out of them.
#include <vector>

#include "platform/render/Rect.h"

namespace mamori {

class Canvas;
class Component;
class Engine;
class Graphic;

struct ShownGraphic {
  Graphic* graphic = nullptr;
  Canvas* canvas = nullptr;  // the root canvas it is drawn by
  Rect rect;                 // screen pixels; empty when clipped away
  Rect viewport;             // the canvas's rectangle on the screen
  bool drawn = true;         // false for a mask's hidden graphic
  // The press handler a tap on it reaches (null when it only blocks, or
  // when it is no raycast target at all).
  Component* pressHandler = nullptr;
};

// Lays the canvases out for the current screen first.
std::vector<ShownGraphic> ShownGraphics(Engine& engine);

}  // namespace mamori

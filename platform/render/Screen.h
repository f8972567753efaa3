#pragma once
// The drawing target's size in pixels: the window's inner size, or the
// headless surface's. Set by the backend each frame; an engine service.
// Also the full-screen wish: the game sets it, a window backend follows it
// in its next frame (and says so through fullScreenAvailable); headless
// nothing follows it.
#include "platform/core/Engine.h"

namespace mamori {

class Screen : public EngineService {
 public:
  explicit Screen(Engine&) {}
  int width = 1920;
  int height = 1080;
  bool fullScreen = false;
  bool fullScreenAvailable = false;  // set by a backend that can honour fullScreen
  // How often the game was put out of sight (a hidden browser tab, a
  // minimised window), counted by the backend: what runs against the clock
  // pauses when it grows.
  int timesHidden = 0;
  // Text drawn smaller than this many pixels is drawn at it (a phone's
  // browser: 11 CSS pixels); 0 draws every text at its own size.
  float minTextPixels = 0;
  float aspect() const { return height > 0 ? static_cast<float>(width) / height : 1.0f; }
};

}  // namespace mamori

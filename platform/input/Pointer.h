#pragma once
// The primary pointer (mouse button 1, later the first touch): went down this
// frame, is held, went up this frame, and where, in screen pixels (y grows
// downwards). Backends (or a TapScript) feed it before Engine::Tick: the UI's
// event system reads it in the tick's Input phase. An engine service.
#include <cstdint>

#include <glm/vec2.hpp>

#include "platform/core/Engine.h"

namespace mamori {

class Pointer : public EngineService {
 public:
  explicit Pointer(Engine&) {}

  bool down() const { return down_; }  // pressed this frame
  bool held() const { return held_; }
  bool up() const { return up_; }      // released this frame
  glm::vec2 position() const { return position_; }
  // Mouse-wheel turns this frame, in notches: y > 0 away from the player
  // (towards the top of a list), x > 0 to the right.
  glm::vec2 scrollDelta() const { return scroll_; }

  // The "back" input this frame: Escape in a window, later the browser's or
  // the phone's back. Not a pointer's, but read with it by the same phase.
  bool backPressed() const { return back_; }
  // Presses since the start: one per tap, whatever the input made of it.
  uint64_t presses() const { return presses_; }

  // The backend's side: called once per frame with the state it read.
  void BeginFrame() {
    down_ = up_ = back_ = false;
    scroll_ = {0, 0};
  }
  void PressBack() { back_ = true; }
  void Scroll(glm::vec2 notches) { scroll_ += notches; }
  void Move(glm::vec2 p) { position_ = p; }
  void Press(glm::vec2 p) {
    position_ = p;
    if (!held_) {
      down_ = true;
      ++presses_;
    }
    held_ = true;
  }
  void Release(glm::vec2 p) {
    position_ = p;
    if (held_) up_ = true;
    held_ = false;
  }

  // Set by the UI's event system when the current press landed on a UI
  // raycast target, from the frame it went down through the frame it went
  // up, so the field (placing friends, tapping enemies) ignores it.
  bool consumedByUI = false;

 private:
  bool down_ = false, held_ = false, up_ = false, back_ = false;
  uint64_t presses_ = 0;
  glm::vec2 position_{0, 0};
  glm::vec2 scroll_{0, 0};
};

}  // namespace mamori

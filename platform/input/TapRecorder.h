#pragma once
// Writes down what the primary pointer and the screen did, frame by frame, as
// a tap script that TapScript replays to the same frames: presses, drags,
// releases, back presses and window sizes. Owned by the play loop, which calls Sample once
// per frame after the pointer was fed and right before Engine::Tick.
#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/input/TapScript.h"

namespace mamori {

class Engine;

class TapRecorder {
 public:
  // Reads the pointer and the screen for the frame the coming Tick runs.
  void Sample(Engine& engine);

  // The session as a tap script ending with `endFrame` (the last frame run).
  // A press still held is written as held past the end, so the replay does
  // not let go within the session either.
  std::string Text(int64_t endFrame) const;

  const std::vector<Tap>& taps() const { return taps_; }
  const std::vector<ScreenChange>& screens() const { return screens_; }
  const std::vector<BackPress>& backs() const { return backs_; }

 private:
  void Press(int64_t frame, glm::vec2 at);
  void Release(int64_t frame, glm::vec2 at);

  std::vector<Tap> taps_;
  std::vector<ScreenChange> screens_;
  std::vector<BackPress> backs_;
  bool holding_ = false;
  glm::vec2 last_{0, 0};  // where the held finger was last written
};

}  // namespace mamori

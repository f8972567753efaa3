#pragma once
// Scripted taps for headless runs: each tap presses the primary pointer at a
// screen position at a frame number, a game time or a real time, holds it
// for some frames and lets go. Owned by the headless loop, which calls Feed
// once per frame after the backend's BeginFrame and right before Engine::Tick
// (a BeginFrame after Feed would wipe the press).
//
// Text form, entries split by ';' or new lines, '#' starts a comment:
//   frame 120 tap 960,540          pressed in the frame whose frameCount is 120
//   time 3.5 tap 100,200 hold 10   the first frame whose game time is >= 3.5
//   realtime 2 tap 5,5 hold 0      real seconds; hold 0 releases in the same frame
// Hold counts frames between press and release (1 when not given).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

namespace mamori {

class Engine;

struct Tap {
  enum class When : uint8_t { Frame, GameTime, RealTime };
  When when = When::Frame;
  int64_t frame = 1;   // When::Frame
  double seconds = 0;  // GameTime, RealTime
  glm::vec2 position{0, 0};
  int holdFrames = 1;
  bool operator==(const Tap&) const = default;
};

struct TapScriptParse {
  std::vector<Tap> taps;
  std::string error;  // empty when the whole text was good
  bool ok() const { return error.empty(); }
};

class TapScript {
 public:
  TapScript() = default;
  explicit TapScript(std::vector<Tap> taps) : taps_(std::move(taps)) {}

  // Nothing of a bad text is kept: the error names the entry and the word.
  static TapScriptParse Parse(std::string_view text);

  // Starts the pointer's frame (Pointer::BeginFrame) and feeds the press or
  // release due in the frame that `engine.Tick(realDeltaSeconds)` will run.
  // Taps go one at a time in the order given: a tap whose moment comes while
  // the one before is still held presses in the frame after that release.
  void Feed(Engine& engine, double realDeltaSeconds);

  const std::vector<Tap>& taps() const { return taps_; }
  // Taps pressed so far, and whether all have been pressed and released.
  size_t pressedCount() const { return next_; }
  bool done() const { return next_ == taps_.size() && !holding_; }

 private:
  std::vector<Tap> taps_;
  size_t next_ = 0;
  bool holding_ = false;
  int64_t releaseFrame_ = 0;
  glm::vec2 heldAt_{0, 0};
};

}  // namespace mamori

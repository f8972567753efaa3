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
//   frame 40 tap 900,500 hold 20 move 5 880,500 move 20 700,500
//                                  a drag: 5 frames after the press the finger
//                                  is at 880,500, and lets go at 700,500
//   frame 1 screen 1280x720        the drawing target's size from that frame on
//   time 8 back                    the "back" input (Escape) in that frame; back
//                                  presses keep their own order, beside the taps
//   frame 5400 end                 the session ended with that frame
//   seed 12345                     the random seed the session ran with
// Hold counts frames between press and release (1 when not given). A recorded
// session (TapRecorder) writes frame entries only, so that it replays exactly.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>

namespace mamori {

class Engine;

// Where the finger is `afterFrames` frames after its press (1 .. the hold).
struct TapMove {
  int afterFrames = 1;
  glm::vec2 position{0, 0};
  bool operator==(const TapMove&) const = default;
};

struct Tap {
  enum class When : uint8_t { Frame, GameTime, RealTime };
  When when = When::Frame;
  int64_t frame = 1;   // When::Frame
  double seconds = 0;  // GameTime, RealTime
  glm::vec2 position{0, 0};
  int holdFrames = 1;
  std::vector<TapMove> moves;  // in order of afterFrames
  bool operator==(const Tap&) const = default;
};

// The screen's size in pixels from a frame on (a window that was resized).
struct ScreenChange {
  int64_t frame = 1;
  int width = 0;
  int height = 0;
  bool operator==(const ScreenChange&) const = default;
};

// A press of the "back" input, due as a tap is (Tap::when and its moment).
struct BackPress {
  Tap::When when = Tap::When::Frame;
  int64_t frame = 1;
  double seconds = 0;
  bool operator==(const BackPress&) const = default;
};

struct TapScriptParse {
  std::vector<Tap> taps;
  std::vector<ScreenChange> screens;  // in order of frames
  std::vector<BackPress> backs;       // in the order given
  int64_t endFrame = 0;               // 0: the script does not say
  std::optional<uint64_t> seed;       // a "seed N" entry: the seed to replay with
  std::string error;  // empty when the whole text was good
  bool ok() const { return error.empty(); }
};

class TapScript {
 public:
  TapScript() = default;
  explicit TapScript(std::vector<Tap> taps, std::vector<ScreenChange> screens = {}, std::vector<BackPress> backs = {})
      : taps_(std::move(taps)), screens_(std::move(screens)), backs_(std::move(backs)) {}

  // Nothing of a bad text is kept: the error names the entry and the word.
  static TapScriptParse Parse(std::string_view text);
  // The text form of frame-timed taps, screen changes, an end (0: none) and
  // frame-timed back presses, one entry a line; Parse reads it back to the same values.
  static std::string Format(const std::vector<Tap>& taps, const std::vector<ScreenChange>& screens = {},
                            int64_t endFrame = 0, const std::vector<BackPress>& backs = {});

  // Starts the pointer's frame (Pointer::BeginFrame) and feeds the press or
  // release due in the frame that `engine.Tick(realDeltaSeconds)` will run,
  // moves a held finger, presses back when one is due, and gives the Screen the size due in that frame
  // (every frame: backends set their own size in BeginFrame).
  // Taps go one at a time in the order given: a tap whose moment comes while
  // the one before is still held presses in the frame after that release.
  void Feed(Engine& engine, double realDeltaSeconds);

  const std::vector<Tap>& taps() const { return taps_; }
  const std::vector<BackPress>& backs() const { return backs_; }
  // Taps pressed so far, and whether all have been pressed and released.
  size_t pressedCount() const { return next_; }
  bool done() const { return next_ == taps_.size() && !holding_ && nextBack_ == backs_.size(); }

 private:
  std::vector<Tap> taps_;
  std::vector<ScreenChange> screens_;
  std::vector<BackPress> backs_;
  size_t nextBack_ = 0;
  size_t next_ = 0;
  int64_t pressFrame_ = 0;
  size_t nextMove_ = 0;
  bool holding_ = false;
  int64_t releaseFrame_ = 0;
  glm::vec2 heldAt_{0, 0};
};

}  // namespace mamori

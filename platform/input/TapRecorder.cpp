#include "platform/input/TapRecorder.h"

#include "platform/core/Engine.h"
#include "platform/input/Pointer.h"
#include "platform/render/Screen.h"

namespace mamori {

void TapRecorder::Press(int64_t frame, glm::vec2 at) {
  Tap tap;
  tap.when = Tap::When::Frame;
  tap.frame = frame;
  tap.position = at;
  tap.holdFrames = 0;
  taps_.push_back(tap);
  holding_ = true;
  last_ = at;
}

void TapRecorder::Release(int64_t frame, glm::vec2 at) {
  Tap& tap = taps_.back();
  tap.holdFrames = static_cast<int>(frame - tap.frame);
  // The release's own position, if the finger moved in its last frame.
  if (at != last_) {
    if (!tap.moves.empty() && tap.moves.back().afterFrames == tap.holdFrames)
      tap.moves.back().position = at;
    else if (tap.holdFrames > 0)
      tap.moves.push_back({tap.holdFrames, at});
    else
      tap.position = at;  // pressed and let go within one frame: only where it ended counts
  }
  holding_ = false;
}

void TapRecorder::Sample(Engine& engine) {
  const int64_t frame = engine.time().frameCount() + 1;
  if (const Screen* screen = engine.FindService<Screen>()) {
    if (screens_.empty() || screens_.back().width != screen->width || screens_.back().height != screen->height)
      screens_.push_back({frame, screen->width, screen->height});
  }
  const Pointer* pointer = engine.FindService<Pointer>();
  if (!pointer) return;
  if (pointer->backPressed()) backs_.push_back({Tap::When::Frame, frame, 0});
  const glm::vec2 at = pointer->position();
  if (pointer->down() && pointer->up()) {
    // Two edges in one frame, as the UI reads them: held now means an old
    // press ended and a new one began; not held, a tap within the frame.
    // Where an old press let go within the frame is not known: where it was last.
    if (pointer->held()) {
      if (holding_) Release(frame, last_);
      Press(frame, at);
    } else {
      if (holding_) Release(frame, last_);
      Press(frame, at);
      Release(frame, at);
    }
    return;
  }
  if (holding_ && pointer->up()) {
    Release(frame, at);
    return;
  }
  if (!holding_ && pointer->down()) {
    Press(frame, at);
    return;
  }
  if (holding_ && pointer->held() && at != last_) {
    Tap& tap = taps_.back();
    tap.moves.push_back({static_cast<int>(frame - tap.frame), at});
    last_ = at;
  }
}

std::string TapRecorder::Text(int64_t endFrame) const {
  std::vector<Tap> taps = taps_;
  if (holding_ && !taps.empty()) {
    Tap& held = taps.back();
    held.holdFrames = static_cast<int>(endFrame + 1 - held.frame);
  }
  return TapScript::Format(taps, screens_, endFrame, backs_);
}

}  // namespace mamori

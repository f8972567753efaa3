/*
 * Picks a sprite from the time elapsed in the current state and hands it to the object's
 * SpriteRenderer. Play selects a state by index and resets the clock; Advance moves the clock and
 * derives the frame from the total time, so steps of uneven length do not drift. Both end in Show,
 * which touches the renderer only when the frame number changes.
 */
#include "platform/render/Animator.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/SpriteRenderer.h"

namespace mamori {
namespace {
// Float steps of 1/60 s add up a hair short of a frame boundary; this keeps a
// frame from landing one tick late.
constexpr double kFrameSlack = 1e-4;
// currentState returns a reference, so the idle case needs a string that outlives the call.
const std::string kNone;
}  // namespace

void Animator::AddState(std::string name, AnimationState state) {
  if (state.frames.empty() || !(state.frameRate > 0))
    engine().log().Warning("Animator on \"" + gameObject().name() + "\": state \"" + name +
                           "\" needs frames and a frame rate above 0; it will hold still");
  for (auto& [n, s] : states_)
    if (n == name) {
      // Replaced in place, so the index held in current_ still points at the same name.
      s = std::move(state);
      return;
    }
  states_.emplace_back(std::move(name), std::move(state));
}

bool Animator::HasState(std::string_view name) const {
  for (const auto& entry : states_)
    if (entry.first == name) return true;
  return false;
}

const std::string& Animator::currentState() const { return current_ >= 0 ? states_[current_].first : kNone; }

void Animator::Play(std::string_view name, bool restart) {
  int found = -1;
  for (size_t i = 0; i < states_.size(); ++i)
    if (states_[i].first == name) found = static_cast<int>(i);
  if (found < 0) {
    engine().log().Warning("Animator on \"" + gameObject().name() + "\": no state \"" + std::string(name) + "\"");
    return;
  }
  if (found == current_ && !restart) return;
  current_ = found;
  time_ = 0;
  // Forgets the shown frame, or Show(0) would return early when frame 0 was already up.
  frame_ = -1;
  Show(0);
}

void Animator::Start() {
  if (current_ < 0 && !defaultState.empty()) Play(defaultState);
}

void Animator::Update() { Advance(time().deltaTime()); }

void Animator::Advance(float seconds) {
  if (current_ < 0) return;
  const AnimationState& s = states_[current_].second;
  int n = static_cast<int>(s.frames.size());
  if (n == 0 || s.frameRate <= 0) return;
  time_ += static_cast<double>(seconds) * speed;
  // At 12 frames per second, five steps of 1/60 s may sum to 0.99999 frames; the slack lifts that
  // to frame 1.
  double f = std::floor(time_ * s.frameRate + kFrameSlack);
  int frame;
  if (s.loop) {
    // With 4 frames, f = 9 gives frame 1. A negative time leaves a negative remainder, which is
    // raised to 0 below.
    frame = static_cast<int>(std::fmod(f, static_cast<double>(n)));
  } else {
    frame = f >= n ? n - 1 : static_cast<int>(f);
  }
  if (frame < 0) frame = 0;
  Show(frame);
}

bool Animator::finished() const {
  if (current_ < 0) return false;
  const AnimationState& s = states_[current_].second;
  if (s.loop) return false;
  if (s.frames.empty() || s.frameRate <= 0) return true;
  // Four frames at 12 per second finish at about 0.333 s, though the last one appears at 0.25 s.
  return time_ * s.frameRate + kFrameSlack >= static_cast<double>(s.frames.size());
}

void Animator::Show(int frame) {
  if (frame == frame_) return;
  frame_ = frame;
  const AnimationState& s = states_[current_].second;
  // Play calls Show(0) even for a state without frames; the old sprite then stays.
  if (frame < 0 || frame >= static_cast<int>(s.frames.size())) return;
  if (auto* sr = gameObject().GetComponent<SpriteRenderer>()) {
    sr->sprite = s.frames[frame];
  } else if (!warnedNoRenderer_) {
    warnedNoRenderer_ = true;
    engine().log().Warning("Animator on \"" + gameObject().name() + "\": no SpriteRenderer to show its frames");
  }
}

}  // namespace mamori

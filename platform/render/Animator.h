#pragma once
// Frame animations by state name: each state is a list of sprites shown at a
// frame rate, looping or stopping on its last frame. Sets the sprite of the
// SpriteRenderer on the same object as game time passes. A component.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/render/Sprite.h"

namespace mamori {

struct AnimationState {
  std::vector<Sprite> frames;
  float frameRate = 12;  // frames per second of game time
  bool loop = true;
};

class Animator : public Component {
 public:
  // Played at Start unless a state was played before.
  std::string defaultState;
  float speed = 1;  // multiplies game time

  // Adding a state under a name that exists replaces it.
  void AddState(std::string name, AnimationState state);
  bool HasState(std::string_view name) const;

  // Shows the state's first frame now. Playing the state already playing goes
  // on where it is unless `restart`. An unknown name logs a warning naming it
  // and changes nothing.
  void Play(std::string_view name, bool restart = false);
  // Advances the playing state by `seconds` (before `speed`); Update calls it
  // with the frame's game time.
  void Advance(float seconds);

  // Empty while nothing plays.
  const std::string& currentState() const;
  int frameIndex() const { return frame_; }
  // A state that does not loop has shown its last frame for its full time.
  bool finished() const;

  void Start() override;
  void Update() override;

 private:
  void Show(int frame);

  std::vector<std::pair<std::string, AnimationState>> states_;  // a handful: a list is faster than a map
  int current_ = -1;
  int frame_ = -1;
  double time_ = 0;
  bool warnedNoRenderer_ = false;
};

}  // namespace mamori

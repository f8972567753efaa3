#pragma once
// What the skeletal components share, however they draw: the skeleton, the
// state it plays, the names it starts with, restarting from them and playing
// in game time. `Base` is the kind of component that draws (a world renderer,
// a canvas graphic); `Self` gives the name its warnings carry (kTypeName).
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Quote.h"
#include "platform/core/Time.h"
#include "platform/render/SkeletonState.h"

namespace mamori {

template <class Self, class Base>
class SkeletonComponent : public Base {
 public:
  // Shown by Initialize; "" is the default skin, or no animation.
  std::string initialSkinName;
  std::string startingAnimation;
  float timeScale = 1;  // multiplies game time
  // Mirrors left to right about the skeleton's origin; a negative x scale
  // mirrors too, and both together cancel.
  bool flipX = false;

  // Takes the skeleton and initialises from it.
  void SetData(std::shared_ptr<const SkeletonData> data) {
    data_ = std::move(data);
    (void)Initialize();  // already logged
  }
  const std::shared_ptr<const SkeletonData>& data() const { return data_; }
  // Back to the setup pose at time 0 with initialSkinName and
  // startingAnimation, whatever played before. An unknown name (or no data)
  // is logged as a warning naming the object and returned; empty when all is well.
  std::string Initialize() {
    const std::string error = RestartSkeleton(state_, data_, initialSkinName, startingAnimation);
    if (!error.empty())
      this->engine().log().Warning(std::string(Self::kTypeName) + " on " + Quote(this->gameObject().name()) + ": " +
                                   error);
    return error;
  }
  // Null until there is data.
  SkeletonState* state() { return state_ ? &*state_ : nullptr; }
  const SkeletonState* state() const { return state_ ? &*state_ : nullptr; }

  // Initialises again once the template that made it is built, so that names
  // set after the data count.
  void Awake() override {
    if (data_) (void)Initialize();
  }
  void Update() override {
    if (state_) state_->Advance(this->time().deltaTime() * timeScale);
  }

 protected:
  std::shared_ptr<const SkeletonData> data_;
  std::optional<SkeletonState> state_;
};

}  // namespace mamori

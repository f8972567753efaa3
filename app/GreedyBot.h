#pragma once
// `mamori autoplay --bot greedy`: plays a battle through the pointer alone, as
// a person would (field taps, friend buttons, OK, enhance, skill buttons), so
// that every run also drives the UI. It reads the game's state to decide and
// acts only by pressing and releasing at screen points. Owned by the run loop.
#include <array>
#include <map>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "friends/eFriendID.h"
#include "platform/core/Ref.h"

namespace mamori {

class Engine;
class GameObject;
class Transform;
class mbFriendInfo;

class GreedyBot {
 public:
  explicit GreedyBot(Engine& engine) : engine_(engine) {}

  // Starts the pointer's frame and presses or releases for the coming Tick;
  // call once per frame, right before Engine::Tick.
  void Feed();

 private:
  enum class Step { Idle, PickFriend, PressOK, Enhance };

  // A point of the field where a friend may stand, with the weight of the
  // enemies' routes within each kind's radius.
  struct Spot {
    glm::vec3 world{0.0f};
    std::array<float, kFriendKindCount> cover{};  // by kind
    bool used = false;
  };
  struct Placed {
    glm::vec3 world{0.0f};
    size_t spot = 0;
  };

  bool Prepare();
  void Decide();
  void Tap(glm::vec2 screen);
  enum class Press { Tapped, Moving, Unavailable };
  Press TapButton(const std::string& name);
  bool ReachesField(glm::vec2 screen);
  glm::vec2 ScreenOf(const glm::vec3& world) const;
  mbFriendInfo* PlacedInfo(const Placed& placed);
  // The battle screen's objects by name, shown or hidden (a search by name finds only shown ones).
  GameObject* Named(const std::string& name) const;
  GameObject* Active(const std::string& name) const;
  void Collect(Transform& t);

  Engine& engine_;
  bool prepared_ = false;
  std::map<std::string, Ref<GameObject>, std::less<>> screen_;
  std::vector<Spot> spots_;
  std::vector<Placed> placed_;
  Step step_ = Step::Idle;
  int stepFrames_ = 0;  // frames spent waiting in the current step
  size_t pendingSpot_ = 0;
  eFriendID pendingKind_ = eFriendID::Friend001;
  bool holding_ = false;
  glm::vec2 heldAt_{0, 0};
  int idleWait_ = 0;
  int lastIdleCost_ = -1;  // the cost when the last look found nothing to buy
  std::string lookedAt_;  // the button looked at last, and where it stood
  glm::vec2 lookedCenter_{0, 0};
};

}  // namespace mamori

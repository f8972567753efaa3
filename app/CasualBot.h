#pragma once
// `--bot casual`: a person who plays such games now and then. It looks only at
// what the screen shows (the HUD's cost, the cards and their grey, the skill
// buttons, the route preview's dots while they are drawn, the friends standing
// on the field, the tutorial's finger), notices things after a reaction delay,
// taps with a scatter of tens of pixels through the pointer and does about one
// thing a second. It never reads enemies' health, the waves' tables or the
// navigation: what it knows of the routes is what the preview drew. Its own
// generator, seeded from the run's seed, leaves the engine's sequence alone.
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "friends/eFriendID.h"
#include "platform/core/Random.h"

namespace mamori {

class Engine;
class GameObject;

// The casual player's habits, in one place. Pixels are reference pixels (a
// 1080-pixel-high screen), seconds are the player's (frames at the fixed step,
// running on while a tutorial step holds the game).
struct CasualBotDef {
  // From something new on the screen (a step, a panel, a skill button) to the tap on it.
  float reactionMinSeconds = 0.5f;
  float reactionMaxSeconds = 1.5f;
  // A tap lands off the aimed point by a normal-ish spread, cut at the clamp.
  float scatterPixels = 25;
  float scatterClampPixels = 60;
  // Between two deeds (placing a friend, an enhancement, a skill) and between the taps of one.
  float actionGapSeconds = 1.0f;
  float tapGapSeconds = 0.4f;
  // A panel that did not open (a missed tap) or a button that did not answer is given up after this.
  float patienceSeconds = 2.0f;
  // A new friend goes this far, in world units, from a dot of the preview it remembers...
  float nearRouteMin = 0.5f;
  float nearRouteMax = 3.0f;
  // ...and no nearer than this to a friend already standing.
  float friendSpacing = 1.0f;
  // With a card affordable, the odds that it places rather than enhances (once a friend stands).
  float placeChance = 0.7f;
  // It tries an enhancement once the cost is this many times the dearest card's price, or,
  // after the panel showed the button grey, half as much again as the cost it had then.
  float spareCostFactor = 1.5f;
};

class CasualBot {
 public:
  CasualBot(Engine& engine, uint64_t seed, CasualBotDef def = {});

  // Starts the pointer's frame and presses or releases for the coming Tick;
  // call once per frame, right before Engine::Tick.
  void Feed();

  const CasualBotDef& def() const { return def_; }
  // The last taps: where each was aimed, where it landed, and when (the bot's seconds).
  struct TapRecord {
    glm::vec2 aimed{0, 0};
    glm::vec2 landed{0, 0};
    double seconds = 0;
  };
  const std::vector<TapRecord>& taps() const { return taps_; }

 private:
  enum class Step { Idle, PickFriend, PressOK, Enhance };

  void Look();
  bool Noticed(const std::string& what);
  void Tap(glm::vec2 aimed);
  glm::vec2 Scattered(glm::vec2 aimed);
  float Normalish();
  std::optional<glm::vec2> StillButton(const std::string& name, bool mustBeInteractable);
  bool FollowTutorial();
  void Idle();
  bool TryPlace(int cost);
  bool TryEnhance();
  bool CloseOpenPanel();
  bool ReachesField(glm::vec2 screen);
  glm::vec2 ScreenOf(const glm::vec3& world) const;
  GameObject* Active(const std::string& name);
  bool Greyed(GameObject* go) const;
  void Wait(float seconds) { readyAt_ = clock_ + seconds; }

  Engine& engine_;
  CasualBotDef def_;
  Random rng_;
  double clock_ = 0;
  double readyAt_ = 0;
  double stepSince_ = 0;
  double panelSince_ = -1;
  Step step_ = Step::Idle;
  eFriendID wish_ = eFriendID::Friend001;
  bool wishing_ = false;
  bool holding_ = false;
  glm::vec2 heldAt_{0, 0};
  std::string noticing_;  // what it has seen and is about to act on
  double noticeAt_ = 0;
  std::string lookedAt_;  // the button looked at last, and where it stood
  glm::vec2 lookedCenter_{0, 0};
  std::set<std::pair<int, int>> seenDots_;  // the preview's dots seen, on a half-unit grid
  std::vector<std::pair<int, int>> shownDots_;  // those drawn now
  std::vector<glm::vec3> placed_;           // friends standing, as seen
  std::vector<std::pair<eFriendID, int>> cardCost_;  // the prices printed on the cards, once seen
  std::string stepTapped_;  // the tutorial step tapped last, and how often
  int stepTaps_ = 0;
  int enhanceAt_ = -1;                      // the cost at which it tries an enhancement
  std::vector<TapRecord> taps_;
};

}  // namespace mamori

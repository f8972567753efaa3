#include "app/GreedyBot.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "battle/mbEnemyGenerator.h"
#include "battle/mbInGameManager.h"
#include "content/TutorialContent.h"
#include "friends/EnhanceRules.h"
#include "friends/mbFriendCounter.h"
#include "friends/mbFriendInfo.h"
#include "friends/mbFriendSelector.h"
#include "friends/mbFriendSpecialSkill.h"
#include "game/eLayers.h"
#include "platform/core/Engine.h"
#include "platform/input/Pointer.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/Navigation.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace mamori {
namespace {

constexpr float kGrid = 0.5f;          // spacing of the candidate spots, world units
constexpr float kRouteSample = 0.25f;  // spacing of the points sampled along each route
constexpr float kFriendSpacing = 1.0f;  // no closer to a placed friend: its collider would take the tap
constexpr int kDecideEvery = 6;        // frames between two looks while nothing is affordable
constexpr int kPanelPatience = 4;      // frames to wait for a panel before giving up on it
constexpr int kTweenPatience = 90;     // frames to wait for a popping panel to stand still
constexpr const char* kTouchArea = "SelectFriend_Collision";

std::string ButtonName(const char* prefix, eFriendID id) { return prefix + std::string(FriendIDName(id)); }

glm::vec2 Center(const Rect& r) { return {r.x + r.w / 2, r.y + r.h / 2}; }

}  // namespace

void GreedyBot::Collect(Transform& t) {
  // The first of a name is kept: the names asked for are unique, repeated ones ("Panel") are not asked for.
  screen_.emplace(t.gameObject().name(), &t.gameObject());
  for (Transform* child : t.children()) Collect(*child);
}

GameObject* GreedyBot::Named(const std::string& name) const {
  auto it = screen_.find(name);
  return it == screen_.end() ? nullptr : it->second.Get();
}

GameObject* GreedyBot::Active(const std::string& name) const {
  GameObject* go = Named(name);
  return go && go->activeInHierarchy() ? go : nullptr;
}

glm::vec2 GreedyBot::ScreenOf(const glm::vec3& world) const {
  Camera* camera = Camera::main(engine_);
  const glm::vec3 s = camera ? camera->WorldToScreenPoint(world) : glm::vec3(0);
  return {s.x, s.y};
}

// Whether a press there reaches the field's touch area, with no panel or button above it.
bool GreedyBot::ReachesField(glm::vec2 screen) {
  Graphic* top = engine_.Service<EventSystem>().Raycast(screen);
  return top && top->gameObject().name() == kTouchArea;
}

void GreedyBot::Tap(glm::vec2 screen) {
  Pointer& pointer = engine_.Service<Pointer>();
  pointer.Press(screen);
  heldAt_ = screen;
  holding_ = true;
}

// A panel pops in with a tween: a button is pressed once it stands where it
// stood a frame before, so that the release lands on it too.
GreedyBot::Press GreedyBot::TapButton(const std::string& name) {
  GameObject* go = Active(name);
  Button* button = go ? go->GetComponent<Button>() : nullptr;
  auto* rect = go ? dynamic_cast<RectTransform*>(&go->transform()) : nullptr;
  if (!button || !rect || !button->interactable()) return Press::Unavailable;
  const glm::vec2 at = Center(rect->screenBounds());
  const bool still = name == lookedAt_ && at == lookedCenter_;
  lookedAt_ = name;
  lookedCenter_ = at;
  if (!still) return Press::Moving;
  Tap(at);
  lookedAt_.clear();
  return Press::Tapped;
}

// The routes (entry to goal, weighted by the enemies that take them) and the
// spots of the field a tap reaches that are not forbidden ground, once the battle stands.
bool GreedyBot::Prepare() {
  World& world = engine_.world();
  GameObject* managerObject = world.Find("InGameManager");
  auto* generator = managerObject ? managerObject->GetComponent<mbEnemyGenerator>() : nullptr;
  GameObject* goal = world.Find("GoalPoint");
  const NavMesh* mesh = engine_.Service<Navigation>().mesh();
  Camera* camera = Camera::main(engine_);
  GameObject* touchArea = world.Find(kTouchArea);
  if (!generator || !goal || !mesh || !camera || !touchArea || !touchArea->transform().parent()) return false;
  screen_.clear();
  Collect(*touchArea->transform().parent());

  std::array<float, 4> weight{};
  for (const Wave& wave : generator->m_enemyGene.m_waves)
    weight[static_cast<size_t>(wave.m_entryPoint)] += static_cast<float>(wave.m_enemy.size());
  struct Sample {
    glm::vec3 at;
    float weight;
  };
  std::vector<Sample> samples;
  for (size_t entry = 0; entry < weight.size(); ++entry) {
    if (weight[entry] <= 0) continue;
    const NavPath path = mesh->FindPath(generator->m_enemyStartPoints[entry], goal->transform().position());
    for (size_t i = 1; i < path.corners.size(); ++i) {
      const glm::vec3 a = path.corners[i - 1], b = path.corners[i];
      const float length = glm::distance(a, b);
      for (float d = 0; d < length; d += kRouteSample)
        samples.push_back({a + (b - a) * (d / length), weight[entry] * kRouteSample});
    }
  }

  std::array<float, kFriendKindCount> radius{};
  for (eFriendID id : kAllFriendIDs)
    if (GameObject* button = Named(ButtonName("FriendButton_", id)))
      if (auto* info = button->GetComponent<mbFriendInfo>()) radius[FriendIndex(id)] = info->AtkRadius();
  if (radius[0] <= 0) return false;  // the buttons copy their kinds' numbers on their first frame
  std::array<float, kFriendKindCount> radius2{};
  float reach2 = 0;
  for (size_t k = 0; k < kFriendKindCount; ++k) {
    radius2[k] = radius[k] * radius[k];
    reach2 = std::max(reach2, radius2[k]);
  }

  const glm::vec3 origin = camera->ScreenToWorldPoint({0, 0, 0});
  const glm::vec3 corner = camera->ScreenToWorldPoint({camera->pixelRect().w, camera->pixelRect().h, 0});
  const float x0 = std::min(origin.x, corner.x), x1 = std::max(origin.x, corner.x);
  const float z0 = std::min(origin.z, corner.z), z1 = std::max(origin.z, corner.z);
  Physics& physics = engine_.Service<Physics>();
  for (float x = std::ceil(x0 / kGrid) * kGrid; x <= x1; x += kGrid)
    for (float z = std::ceil(z0 / kGrid) * kGrid; z <= z1; z += kGrid) {
      Spot spot{{x, 0, z}};
      bool any = false;
      for (const Sample& s : samples) {
        const float dx = s.at.x - x, dz = s.at.z - z;
        const float d2 = dx * dx + dz * dz;
        if (d2 > reach2) continue;
        for (size_t k = 0; k < kFriendKindCount; ++k)
          if (d2 <= radius2[k]) {
            spot.cover[k] += s.weight;
            any = true;
          }
      }
      if (!any) continue;
      RaycastHit hit;
      const Ray ray = camera->ScreenPointToRay(ScreenOf(spot.world));
      if (!physics.Raycast(ray, hit, Physics::kInfinity, ~LayerBit(eLayers::IgnoreRaycast))) continue;
      if (hit.gameObject()->layer() == LayerIndex(eLayers::DoNotFriendGene)) continue;
      spots_.push_back(spot);
    }
  return true;
}

mbFriendInfo* GreedyBot::PlacedInfo(const Placed& placed) {
  Camera* camera = Camera::main(engine_);
  if (!camera) return nullptr;
  RaycastHit hit;
  if (!engine_.Service<Physics>().Raycast(camera->ScreenPointToRay(ScreenOf(placed.world)), hit, Physics::kInfinity,
                                         LayerBit(eLayers::FriendColider)))
    return nullptr;
  return hit.gameObject()->GetComponent<mbFriendInfo>();
}

void GreedyBot::Feed() {
  Pointer& pointer = engine_.Service<Pointer>();
  pointer.BeginFrame();
  if (holding_) {
    pointer.Release(heldAt_);
    holding_ = false;
    return;  // the UI answers in the frame of the release; look again after it
  }
  // A tutorial step holds the game: tap its message away, as a person would after reading it.
  if (GameObject* window = engine_.world().Find(kTutorialWindowName))
    if (auto* rect = dynamic_cast<RectTransform*>(&window->transform())) {
      Tap(Center(rect->screenBounds()));
      return;
    }
  if (!prepared_) {
    prepared_ = Prepare();
    if (!prepared_) return;
  }
  Decide();
}

void GreedyBot::Decide() {
  ++stepFrames_;
  switch (step_) {
    case Step::PickFriend:
      if (Active("FriendSelectUI")) {
        const Press press = TapButton(ButtonName("FriendButton_", pendingKind_));
        if (press == Press::Tapped) {
          step_ = Step::PressOK;
          stepFrames_ = 0;
          return;
        }
        if (press == Press::Moving && stepFrames_ < kTweenPatience) return;
      }
      if (stepFrames_ > kPanelPatience) {
        spots_[pendingSpot_].used = true;  // the field did not take the tap there
        step_ = Step::Idle;
      }
      return;
    case Step::PressOK:
      if (Active("FriendOKUI") && TapButton("OKButton") == Press::Tapped) {
        spots_[pendingSpot_].used = true;
        placed_.push_back({spots_[pendingSpot_].world, pendingSpot_});
        step_ = Step::Idle;
        idleWait_ = 0;
        return;
      }
      if (stepFrames_ > kTweenPatience) step_ = Step::Idle;
      return;
    case Step::Enhance:
      if (Active("FriendEnhanceUI")) {
        const Press press = TapButton("EnhanceButton");
        if (press == Press::Moving && stepFrames_ < kTweenPatience) return;
        // Too dear after all: the next look closes the panel with a field tap.
        step_ = Step::Idle;
        return;
      }
      if (stepFrames_ > kPanelPatience) step_ = Step::Idle;
      return;
    case Step::Idle:
      break;
  }

  // Paused by a press meant for the field: resume as a player would.
  if (Active("PauseFullScreen")) {
    TapButton("Pause");
    return;
  }
  if (idleWait_-- > 0) return;
  idleWait_ = kDecideEvery;
  World& world = engine_.world();
  GameObject* managerObject = world.Find("InGameManager");
  auto* manager = managerObject ? managerObject->GetComponent<mbInGameManager>() : nullptr;
  GameObject* countObject = Named("FriendCountUI");
  auto* counter = countObject ? countObject->GetComponent<mbFriendCounter>() : nullptr;
  GameObject* skillsObject = Named("SpecialSkills");
  auto* skills = skillsObject ? skillsObject->GetComponent<mbFriendSpecialSkill>() : nullptr;
  if (!manager || !counter || manager->m_isClear || manager->isGameOver()) return;
  if (skills && skills->m_play_specialSkill) return;
  // Another panel open (one of ours cut short): a field tap closes it.
  if (Active("FriendSelectUI") || Active("FriendOKUI") || Active("FriendEnhanceUI")) {
    if (Active("FriendOKUI")) {
      idleWait_ = 0;
      TapButton("CancelButton");
      return;
    }
    for (const Spot& s : spots_)
      if (ReachesField(ScreenOf(s.world))) {
        Tap(ScreenOf(s.world));
        return;
      }
    return;
  }

  for (eFriendID id : kAllFriendIDs) {
    const Press press = TapButton(ButtonName("SpecialSkillButton_", id));
    if (press != Press::Unavailable) {
      idleWait_ = 0;
      return;
    }
  }

  const int cost = manager->Cost();
  if (cost == lastIdleCost_) return;  // nothing more is affordable than at the last look
  // The best affordable deed by added damage per second on the routes per price.
  float bestValue = 0;
  enum class Deed { None, Place, Enhance } deed = Deed::None;
  size_t bestSpot = 0, bestPlaced = 0;
  eFriendID bestKind = eFriendID::Friend001;
  for (eFriendID id : kAllFriendIDs) {
    GameObject* button = Named(ButtonName("FriendButton_", id));
    auto* info = button ? button->GetComponent<mbFriendInfo>() : nullptr;
    if (!info || info->Cost() > cost || info->Cost() <= 0 || !counter->CanGeneChara(id) || info->AtkRate() <= 0)
      continue;
    const float dps = info->AtkPower() / info->AtkRate();
    for (size_t i = 0; i < spots_.size(); ++i) {
      const Spot& s = spots_[i];
      if (s.used) continue;
      const float value = s.cover[FriendIndex(id)] * dps / static_cast<float>(info->Cost());
      if (value <= bestValue) continue;
      bool crowded = false;
      for (const Placed& p : placed_) crowded = crowded || glm::distance(p.world, s.world) < kFriendSpacing;
      if (crowded || !ReachesField(ScreenOf(s.world))) continue;
      bestValue = value;
      deed = Deed::Place;
      bestSpot = i;
      bestKind = id;
    }
  }
  for (size_t i = 0; i < placed_.size(); ++i) {
    mbFriendInfo* info = PlacedInfo(placed_[i]);
    if (!info || info->EnhanceCount() > mbFriendSelector::MAX_ENHANCE_COUNT || info->AtkRate() <= 0) continue;
    const float power = info->UnboostedAtkPower();
    const int price = EnhancePrice(power, info->EnhanceCount(), info->Cost());
    if (price > cost || price <= 0) continue;
    const float value = spots_[placed_[i].spot].cover[FriendIndex(info->ID())] * (EnhancedAtkPower(power) - power) /
                        info->AtkRate() / static_cast<float>(price);
    if (value <= bestValue || !ReachesField(ScreenOf(placed_[i].world))) continue;
    bestValue = value;
    deed = Deed::Enhance;
    bestPlaced = i;
  }

  stepFrames_ = 0;
  lastIdleCost_ = deed == Deed::None ? cost : -1;
  if (deed == Deed::Place) {
    pendingSpot_ = bestSpot;
    pendingKind_ = bestKind;
    step_ = Step::PickFriend;
    Tap(ScreenOf(spots_[bestSpot].world));
  } else if (deed == Deed::Enhance) {
    step_ = Step::Enhance;
    Tap(ScreenOf(placed_[bestPlaced].world));
  }
}

}  // namespace mamori

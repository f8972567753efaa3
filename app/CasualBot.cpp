#include "app/CasualBot.h"

#include <algorithm>
#include <cmath>

#include "battle/mbInGameManager.h"
#include "battle/mbRoutePreview.h"
#include "content/TutorialContent.h"
#include "friends/mbFriendInfo.h"
#include "game/eLayers.h"
#include "platform/core/Engine.h"
#include "platform/core/Maths.h"
#include "platform/input/Pointer.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/CutoutRaycastFilter.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "presentation/mbTutorial.h"

namespace mamori {
namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;  // the fixed step every bot run ticks with
constexpr float kDotGrid = 0.5f;
constexpr float kReferenceHeight = 1080;
constexpr size_t kTapsKept = 256;
constexpr int kSpotTries = 64;
constexpr int kGlances = 3;
constexpr int kCrowdCells = 4;  // two world units about a dot
constexpr float kTurn = 6.2831853f;
constexpr const char* kTouchArea = "SelectFriend_Collision";

std::string ButtonName(const char* prefix, eFriendID id) { return prefix + std::string(FriendIDName(id)); }

glm::vec2 Center(const Rect& r) { return {r.x + r.w / 2, r.y + r.h / 2}; }

}  // namespace

CasualBot::CasualBot(Engine& engine, uint64_t seed, CasualBotDef def)
    : engine_(engine), def_(def), rng_(seed ^ 0x63617375616cULL) {}

GameObject* CasualBot::Active(const std::string& name) {
  GameObject* go = engine_.world().Find(name);
  return go && go->activeInHierarchy() ? go : nullptr;
}

// A card or button drawn grey.
bool CasualBot::Greyed(GameObject* go) const {
  auto* image = go ? go->GetComponent<Image>() : nullptr;
  return !image || image->color.r < 0.9f;
}

glm::vec2 CasualBot::ScreenOf(const glm::vec3& world) const {
  Camera* camera = Camera::main(engine_);
  const glm::vec3 s = camera ? camera->WorldToScreenPoint(world) : glm::vec3(0);
  return {s.x, s.y};
}

// Whether the ground there is bright, open field, nothing drawn over it.
bool CasualBot::ReachesField(glm::vec2 screen) {
  Graphic* top = engine_.Service<EventSystem>().Raycast(screen);
  if (!top || top->gameObject().name() != kTouchArea) return false;
  Camera* camera = Camera::main(engine_);
  RaycastHit hit;
  if (!camera || !engine_.Service<Physics>().Raycast(camera->ScreenPointToRay(screen), hit, Physics::kInfinity,
                                                     ~LayerBit(eLayers::IgnoreRaycast)))
    return false;
  return hit.gameObject()->layer() != LayerIndex(eLayers::DoNotFriendGene);
}

// Sum of four uniforms: near enough a normal spread of unit deviation, and the same on every machine.
float CasualBot::Normalish() {
  float sum = 0;
  for (int i = 0; i < 4; ++i) sum += rng_.Range(-1.0f, 1.0f);
  return sum * 0.8660254f;
}

glm::vec2 CasualBot::Scattered(glm::vec2 aimed) {
  const float scale = static_cast<float>(engine_.Service<Screen>().height) / kReferenceHeight;
  const float clamp = def_.scatterClampPixels * scale;
  const float dx = std::clamp(Normalish() * def_.scatterPixels * scale, -clamp, clamp);
  const float dy = std::clamp(Normalish() * def_.scatterPixels * scale, -clamp, clamp);
  return aimed + glm::vec2(dx, dy);
}

void CasualBot::Tap(glm::vec2 aimed) {
  const glm::vec2 at = Scattered(aimed);
  engine_.Service<Pointer>().Press(at);
  heldAt_ = at;
  holding_ = true;
  taps_.push_back({aimed, at, clock_});
  if (taps_.size() > kTapsKept) taps_.erase(taps_.begin());
  noticing_.clear();
  Wait(def_.tapGapSeconds);
}

// True once the thing has been in sight for the reaction delay.
bool CasualBot::Noticed(const std::string& what) {
  if (noticing_ != what) {
    noticing_ = what;
    noticeAt_ = clock_ + rng_.Range(def_.reactionMinSeconds, def_.reactionMaxSeconds);
    return false;
  }
  return clock_ >= noticeAt_;
}

// A button's centre once it stands where it stood at the last look (panels pop in).
std::optional<glm::vec2> CasualBot::StillButton(const std::string& name, bool mustBeInteractable) {
  GameObject* go = Active(name);
  Button* button = go ? go->GetComponent<Button>() : nullptr;
  auto* rect = go ? dynamic_cast<RectTransform*>(&go->transform()) : nullptr;
  if (!button || !rect || (mustBeInteractable && !button->interactable())) return std::nullopt;
  const glm::vec2 at = Center(rect->screenBounds());
  const bool still = name == lookedAt_ && at == lookedCenter_;
  lookedAt_ = name;
  lookedCenter_ = at;
  if (!still) return std::nullopt;
  return at;
}

// What the eye takes in every frame: the preview's dots while drawn, and the friends standing.
void CasualBot::Look() {
  shownDots_.clear();
  if (auto* preview = engine_.world().FindObjectOfType<mbRoutePreview>())
    for (int entry = 0; entry < 4; ++entry)
      if (preview->Alpha(entry) > 0.5f)
        for (const glm::vec3& dot : preview->DotPositions(entry)) {
          shownDots_.emplace_back(static_cast<int>(std::floor(dot.x / kDotGrid)),
                                  static_cast<int>(std::floor(dot.z / kDotGrid)));
          seenDots_.emplace(static_cast<int>(std::floor(dot.x / kDotGrid)),
                            static_cast<int>(std::floor(dot.z / kDotGrid)));
        }
  if (Active("FriendSelectUI")) {
    cardCost_.clear();
    for (eFriendID id : kAllFriendIDs)
      if (GameObject* card = Active(ButtonName("FriendButton_", id)))
        if (auto* info = card->GetComponent<mbFriendInfo>(); info && info->Cost() > 0)
          cardCost_.emplace_back(id, info->Cost());
  }
  placed_.clear();
  for (GameObject* friendObject : engine_.world().FindAllWithTag("Friend"))
    placed_.push_back(friendObject->transform().position());
}

// A step of the tutorial: tap where its finger points, or its message away.
bool CasualBot::FollowTutorial() {
  auto* tutorial = engine_.world().FindObjectOfType<mbTutorial>();
  if (!tutorial || !tutorial->isShown()) return false;
  if (!Noticed("tutorial " + std::to_string(tutorial->shownIndex()))) return true;
  glm::vec2 aimed{0, 0};
  GameObject* picture = tutorial->m_temp_geneImg.Get();
  auto* pictureRect = picture ? dynamic_cast<RectTransform*>(&picture->transform()) : nullptr;
  const std::string step = "tutorial " + std::to_string(tutorial->shownIndex());
  stepTaps_ = step == stepTapped_ ? stepTaps_ + 1 : 1;
  stepTapped_ = step;
  // Tapped where it points twice and the step still stands: the message, then, as a person tries next.
  if (!tutorial->m_unmaskRaycastFilter || !tutorial->m_unmaskRaycastFilter->enabled() || stepTaps_ > 2) {
    GameObject* window = engine_.world().Find(kTutorialWindowName);
    auto* rect = window ? dynamic_cast<RectTransform*>(&window->transform()) : nullptr;
    if (!rect) return true;
    aimed = Center(rect->screenBounds());
  } else if (pictureRect) {
    // The hand's fingertip is its picture's pivot.
    const Rect r = pictureRect->screenBounds();
    aimed = {r.x + r.w * pictureRect->pivot().x, r.y + r.h * (1 - pictureRect->pivot().y)};
  } else if (tutorial->m_unmask) {
    aimed = Center(tutorial->m_unmask->screenBounds());
  }
  Tap(aimed);
  step_ = Step::Idle;
  panelSince_ = clock_;  // the panel the step opens is the tutorial's to lead
  return true;
}

void CasualBot::Feed() {
  Pointer& pointer = engine_.Service<Pointer>();
  pointer.BeginFrame();
  clock_ += kFrameSeconds;
  if (holding_) {
    pointer.Release(heldAt_);
    holding_ = false;
    return;
  }
  Look();
  if (clock_ < readyAt_) return;
  if (FollowTutorial()) return;
  GameObject* managerObject = engine_.world().Find("InGameManager");
  auto* manager = managerObject ? managerObject->GetComponent<mbInGameManager>() : nullptr;
  if (!manager || manager->m_isClear || manager->isGameOver()) return;

  switch (step_) {
    case Step::PickFriend: {
      if (Active("FriendSelectUI")) {
        // The cards not greyed, the wished one first.
        std::vector<eFriendID> open;
        for (eFriendID id : kAllFriendIDs) {
          GameObject* card = Active(ButtonName("FriendButton_", id));
          if (card && !Greyed(card)) open.push_back(id);
        }
        if (open.empty()) {
          step_ = Step::Idle;
          wishing_ = false;
          return;
        }
        if (!wishing_ || std::find(open.begin(), open.end(), wish_) == open.end()) {
          wish_ = open[static_cast<size_t>(rng_.Range(0, static_cast<int>(open.size())))];
          wishing_ = true;  // kept while the card pops in, so that it is looked at until it stands still
        }
        const eFriendID pick = wish_;
        if (auto at = StillButton(ButtonName("FriendButton_", pick), false)) {
          Tap(*at);
          step_ = Step::PressOK;
          stepSince_ = clock_;
        }
        if (clock_ - stepSince_ < def_.patienceSeconds) return;
      }
      if (clock_ - stepSince_ >= def_.patienceSeconds) step_ = Step::Idle;
      return;
    }
    case Step::PressOK:
      if (Active("FriendOKUI")) {
        if (auto at = StillButton("OKButton", true)) {
          Tap(*at);
          step_ = Step::Idle;
          wishing_ = false;
          Wait(def_.actionGapSeconds);
          return;
        }
      }
      if (clock_ - stepSince_ >= def_.patienceSeconds) step_ = Step::Idle;
      return;
    case Step::Enhance:
      if (GameObject* button = Active("EnhanceButton")) {
        if (Greyed(button)) {
          // Dearer than it looked: wait for more cost before the next try.
          enhanceAt_ = manager->Cost() + std::max(1, manager->Cost() / 2);
          step_ = Step::Idle;
          return;
        }
        if (auto at = StillButton("EnhanceButton", true)) {
          Tap(*at);
          step_ = Step::Idle;
          Wait(def_.actionGapSeconds);
          return;
        }
      }
      if (clock_ - stepSince_ >= def_.patienceSeconds) step_ = Step::Idle;
      return;
    case Step::Idle:
      break;
  }
  Idle();
}

bool CasualBot::CloseOpenPanel() {
  const bool open = Active("FriendSelectUI") || Active("FriendOKUI") || Active("FriendEnhanceUI");
  if (!open) {
    panelSince_ = -1;
    return false;
  }
  if (panelSince_ < 0) panelSince_ = clock_;
  if (clock_ - panelSince_ < def_.patienceSeconds) return true;  // maybe a step is about to explain it
  if (Active("FriendOKUI")) {
    if (auto at = StillButton("CancelButton", true)) Tap(*at);
    return true;
  }
  // A tap on open ground elsewhere closes it.
  for (const auto& [x, z] : seenDots_) {
    const glm::vec2 at =
        ScreenOf({(static_cast<float>(x) + 0.5f) * kDotGrid, 0, (static_cast<float>(z) + 0.5f) * kDotGrid});
    if (ReachesField(at)) {
      Tap(at);
      panelSince_ = clock_;
      return true;
    }
  }
  return true;
}

void CasualBot::Idle() {
  // Paused by a press meant for the field: resume.
  if (Active("PauseFullScreen")) {
    if (Noticed("paused"))
      if (auto at = StillButton("Pause", true)) Tap(*at);
    return;
  }
  if (CloseOpenPanel()) return;
  for (eFriendID id : kAllFriendIDs) {
    const std::string name = ButtonName("SpecialSkillButton_", id);
    if (!Active(name)) continue;
    if (!Noticed(name)) return;
    if (auto at = StillButton(name, true)) {
      Tap(*at);
      Wait(def_.actionGapSeconds);
    }
    return;
  }
  GameObject* managerObject = engine_.world().Find("InGameManager");
  auto* manager = managerObject ? managerObject->GetComponent<mbInGameManager>() : nullptr;
  if (!manager) return;
  const int cost = manager->Cost();  // the HUD's number
  const bool wantsToPlace = placed_.empty() || rng_.Value() < def_.placeChance;
  if (wantsToPlace ? (TryPlace(cost) || TryEnhance()) : (TryEnhance() || TryPlace(cost))) return;
  Wait(def_.tapGapSeconds);  // nothing to do now; look again in a moment
}

bool CasualBot::TryPlace(int cost) {
  if (seenDots_.empty()) return false;
  // The cards' prices are printed on them; it wishes for one and waits until it can pay it.
  std::vector<eFriendID> kinds;
  int cheapest = 0;
  for (const auto& [id, price] : cardCost_) {
    kinds.push_back(id);
    cheapest = cheapest == 0 ? price : std::min(cheapest, price);
  }
  // Before it has seen the cards it taps the field to see them.
  if (!kinds.empty() && cost < cheapest) return false;
  if (!wishing_ && !kinds.empty()) {
    wish_ = kinds[static_cast<size_t>(rng_.Range(0, static_cast<int>(kinds.size())))];
    wishing_ = true;
  }
  // Near the route shown now, else one remembered.
  const std::vector<std::pair<int, int>> dots =
      shownDots_.empty() ? std::vector<std::pair<int, int>>(seenDots_.begin(), seenDots_.end()) : shownDots_;
  // Of a few dots glanced at, the one where the remembered dots crowd most (a bend,
  // routes that meet); then the open ground nearest to it.
  std::pair<int, int> around = dots.front();
  int crowd = -1;
  for (int i = 0; i < kGlances; ++i) {
    const std::pair<int, int> d = dots[static_cast<size_t>(rng_.Range(0, static_cast<int>(dots.size())))];
    int n = 0;
    for (const auto& [sx, sz] : seenDots_)
      n += std::abs(sx - d.first) <= kCrowdCells && std::abs(sz - d.second) <= kCrowdCells;
    if (n > crowd) {
      crowd = n;
      around = d;
    }
  }
  const auto& [x, z] = around;
  std::optional<glm::vec3> best;
  float bestR = 0;
  for (int i = 0; i < kSpotTries; ++i) {
    const float angle = rng_.Range(0.0f, kTurn);
    const float r = rng_.Range(def_.nearRouteMin, def_.nearRouteMax);
    if (best && r >= bestR) continue;
    const glm::vec3 spot{(static_cast<float>(x) + 0.5f) * kDotGrid + r * maths::Cos(angle), 0,
                         (static_cast<float>(z) + 0.5f) * kDotGrid + r * maths::Sin(angle)};
    bool crowded = false;
    for (const glm::vec3& p : placed_)
      crowded = crowded || glm::distance(glm::vec2(p.x, p.z), glm::vec2(spot.x, spot.z)) < def_.friendSpacing;
    if (crowded || !ReachesField(ScreenOf(spot))) continue;
    best = spot;
    bestR = r;
  }
  if (!best) return false;
  Tap(ScreenOf(*best));
  step_ = Step::PickFriend;
  stepSince_ = clock_;
  lookedAt_.clear();
  return true;
}

bool CasualBot::TryEnhance() {
  if (placed_.empty()) return false;
  GameObject* managerObject = engine_.world().Find("InGameManager");
  auto* manager = managerObject ? managerObject->GetComponent<mbInGameManager>() : nullptr;
  if (!manager) return false;
  if (enhanceAt_ < 0) {
    int dearest = 0;
    for (const auto& [id, price] : cardCost_) dearest = std::max(dearest, price);
    if (dearest == 0) return false;
    enhanceAt_ = dearest;
  }
  if (manager->Cost() < static_cast<int>(static_cast<float>(enhanceAt_) * def_.spareCostFactor)) return false;
  const glm::vec3 target = placed_[static_cast<size_t>(rng_.Range(0, static_cast<int>(placed_.size())))];
  Tap(ScreenOf(target));
  step_ = Step::Enhance;
  stepSince_ = clock_;
  lookedAt_.clear();
  return true;
}

}  // namespace mamori

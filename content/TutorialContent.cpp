#include "content/TutorialContent.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>

#include <glm/glm.hpp>

#include "battle/mbEnemyGenerator.h"
#include "battle/mbInGameManager.h"
#include "content/BattleScreen.h"
#include "content/UiStyle.h"
#include "friends/EnhanceRules.h"
#include "friends/mbFriendCounter.h"
#include "friends/mbFriendInfo.h"
#include "friends/mbFriendSelector.h"
#include "friends/mbFriendSpecialSkill.h"
#include "game/eLayers.h"
#include "platform/core/DataReader.h"
#include "platform/core/Engine.h"
#include "platform/core/Quote.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CutoutMask.h"
#include "platform/ui/CutoutRaycastFilter.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIFactory.h"
#include "presentation/mbAspectCameraCanvas.h"
#include "presentation/mbTutorial.h"
#include "progress/PreferenceStore.h"
#include "progress/TutorialProgress.h"

namespace mamori {
namespace {

constexpr const char* kHoleSprite = "art/ui/tutorial_hole.svg";
constexpr const char* kFingerSprite = "art/ui/finger.svg";
constexpr const char* kBattleScreen = "Canvas_InGameMain(Clone)";
constexpr const char* kStartOverlay = "Canvas_InGameStart(Clone)";
constexpr const char* kPlacedFriend = "@Friend";
// Above the battle screen (10) and its start veil (20).
constexpr int kTutorialSortingOrder = 30;
// The hole's rectangle at scale 1, canvas units; a scale of 4 opens 400.
constexpr float kHoleUnit = 100;
// An ellipse through a box's corners is its box times the square root of 2; a little more shows a rim.
constexpr float kHoleFit = 1.55f;
constexpr float kFriendHole = 190;  // canvas units around a placed friend
constexpr glm::vec2 kWindowSize{1200, 230};
// From the centre: clear of the top counters, the bottom row and the skip button.
constexpr float kFarWindowY = 295;

struct MomentName {
  const char* name;
  TutorialMoment moment;
};
constexpr MomentName kMoments[] = {
    {"BattleRunning", TutorialMoment::BattleRunning},   {"SelectUIShown", TutorialMoment::SelectUIShown},
    {"OKUIShown", TutorialMoment::OKUIShown},           {"EnhanceUIShown", TutorialMoment::EnhanceUIShown},
    {"FriendPlaced", TutorialMoment::FriendPlaced},     {"CanEnhance", TutorialMoment::CanEnhance},
    {"SkillButtonShown", TutorialMoment::SkillButtonShown},
};

// A step of a sheet: the overlay's record and when it shows.
constexpr std::array<std::string_view, std::size(kTutorialFields) + 6> kStepFields = [] {
  std::array<std::string_view, std::size(kTutorialFields) + 6> all{};
  size_t i = 0;
  for (std::string_view f : kTutorialFields) all[i++] = f;
  for (std::string_view f : {"key", "when", "until", "after", "target", "settle"}) all[i++] = f;
  return all;
}();

TutorialCondition Condition(const DataReader& r, const char* key) {
  const std::string text = r.String(key);
  if (auto c = ParseTutorialCondition(text)) return *c;
  std::string names;
  for (const MomentName& m : kMoments) names += std::string(names.empty() ? "" : ", ") + m.name;
  r.Fail("unknown moment " + Quote(text) + " (" + names + ", each may follow \"!\")", key);
}

bool NameMatches(std::string_view objectName, std::string_view name) {
  const bool prefix = !name.empty() && name.back() == '*';
  return prefix ? objectName.rfind(name.substr(0, name.size() - 1), 0) == 0 : objectName == name;
}

// Every object of the subtree so named (or with the prefix, when `name` ends in "*"), in tree order.
void CollectNamed(Transform& t, std::string_view name, std::vector<Ref<GameObject>>& out) {
  if (NameMatches(t.gameObject().name(), name)) out.emplace_back(&t.gameObject());
  for (Transform* child : t.children()) CollectNamed(*child, name, out);
}

void CollectNames(const Transform& t, std::vector<std::string>& out) {
  out.push_back(t.gameObject().name());
  for (const Transform* child : t.children()) CollectNames(*child, out);
}

// The names of every object of the battle screen: a copy of it built under a
// hidden holder, so that none of its parts wakes, and removed at once. Empty
// when the screen's template is missing (the battle reports that itself).
std::vector<std::string> BattleScreenNames(Engine& engine) {
  std::vector<std::string> names;
  if (!engine.resources().Has(kBattleScreenTemplate)) return names;
  World& world = engine.world();
  GameObject* holder = world.Create("TutorialTargetCheck");
  holder->SetActive(false);
  if (GameObject* screen = engine.Instantiate(kBattleScreenTemplate, &holder->transform()))
    CollectNames(screen->transform(), names);
  world.DestroyImmediate(holder);
  return names;
}

// Placed friends carry their info on the collider object, on FriendColider.
std::vector<mbFriendInfo*> PlacedFriends(World& world) {
  std::vector<mbFriendInfo*> infos, placed;
  world.FindObjectsOfType(infos);
  for (mbFriendInfo* info : infos)
    if (info->gameObject().layer() == LayerIndex(eLayers::FriendColider) && !info->gameObject().destroyPending())
      placed.push_back(info);
  return placed;
}

GameObject* BuildTutorialOverlay(Engine& engine, Transform* parent) {
  World& world = engine.world();
  Canvas* canvas = ui::CreateCanvas(world, "Canvas_Tutorial", kTutorialSortingOrder, parent);
  canvas->gameObject().AddComponent<mbAspectCameraCanvas>();
  auto* tutorial = canvas->gameObject().AddComponent<mbTutorial>();
  RectTransform* root = ui::CreateRect(world, "TutorialRoot", &canvas->transform(), RectDef::Stretch());
  tutorial->m_tutorialRoot = &root->gameObject();

  CutoutMask* cover = ui::CreateCutoutMask(world, "Cover", root, Color{0, 0, 0, 0.62f},
                                           RectDef::At({0.5f, 0.5f}, {0, 0}, {kHoleUnit, kHoleUnit}));
  cover->holeSprite = Sprite{kHoleSprite};
  tutorial->m_unmask = cover->hole.Get();
  tutorial->m_unmaskRaycastFilter = cover->GetComponent<CutoutRaycastFilter>();

  Button* window = ui::CreateButton(world, kTutorialWindowName, root, RectDef::At({0.5f, 0.5f}, {0, -200}, kWindowSize));
  window->GetComponent<Image>()->sprite = Sprite{style::kPanel};
  window->transition = Selectable::Transition::None;
  tutorial->m_text_msg = ui::CreateText(world, "Message", &window->transform(),
                                        {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 12}, {-80, -70}}, "", 44, style::kInk);
  ui::CreateText(world, "Next", &window->transform(), RectDef::At({1, 0}, {-30, 14}, {360, 40}), "タップしてとじる ▶",
                 28, style::kBrown, TextAlign::MiddleRight);
  tutorial->m_btn_msgBG = window;

  Button* skip = ui::CreateButton(world, kTutorialSkipName, root, RectDef::At({1, 0}, {-30, 30}, {460, 90}));
  skip->GetComponent<Image>()->sprite = Sprite{style::kPanel};
  // Inset from the panel's rim, so the words do not run into its edges; wide enough for
  // them on one line also where a phone draws them larger.
  ui::CreateText(world, "Text", &skip->transform(), {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-72, -20}},
                 "チュートリアルをスキップ", 28, style::kBrown, TextAlign::MiddleCenter);

  Ref<mbTutorial> to = tutorial;
  window->onClick.AddListener([to] {
    if (mbTutorial* t = to.Get()) t->HideTutorial();
  });
  skip->onClick.AddListener([to] {
    TutorialProgress::SkipAll();
    if (mbTutorial* t = to.Get()) t->HideTutorial();
  });
  root->gameObject().SetActive(false);
  return &canvas->gameObject();
}

// A hand below the hole, its fingertip at the picture's top centre.
GameObject* BuildFinger(Engine& engine, Transform* parent) {
  Image* hand = ui::CreateImage(engine.world(), "TutorialFinger", parent, RectDef::At({0.5f, 0.5f}, {0, 0}, {120, 150}),
                                Color::White(), Sprite{kFingerSprite});
  hand->raycastTarget = false;
  hand->rectTransform()->SetPivot({0.45f, 1});
  return &hand->gameObject();
}

}  // namespace

std::optional<TutorialCondition> ParseTutorialCondition(std::string_view text) {
  TutorialCondition c;
  if (!text.empty() && text.front() == '!') {
    c.negated = true;
    text.remove_prefix(1);
  }
  for (const MomentName& m : kMoments)
    if (text == m.name) {
      c.moment = m.moment;
      return c;
    }
  return std::nullopt;
}

TutorialSheet LoadTutorialSheet(const std::filesystem::path& file) {
  const nlohmann::json json = DataReader::ParseFile(file);
  DataReader r(file.string(), json);
  r.OnlyFields({"steps"});
  const DataReader steps = r.Child("steps");
  TutorialSheet sheet;
  const size_t n = steps.ArraySize(64, "steps");
  for (size_t i = 0; i < n; ++i) {
    const DataReader s = steps.Element(i);
    s.OnlyFields(kStepFields);
    TutorialCue cue;
    cue.key = s.String("key");
    if (cue.key.empty()) s.Fail("must not be empty", "key");
    for (const TutorialCue& other : sheet.cues)
      if (other.key == cue.key) s.Fail("repeats the step " + Quote(cue.key), "key");
    cue.when = Condition(s, "when");
    if (s.Has("until") && !s.node()["until"].is_null()) cue.until = Condition(s, "until");
    cue.after = s.String("after", "");
    cue.target = s.String("target", "");
    cue.settle = s.Float("settle", 0.5f);
    if (cue.settle < 0 || cue.settle > 60) s.Fail("must be from 0 to 60", "settle");
    sheet.steps.push_back(ReadTutorial(s));
    sheet.cues.push_back(std::move(cue));
  }
  for (size_t i = 0; i < sheet.cues.size(); ++i) {
    const std::string& after = sheet.cues[i].after;
    if (after.empty()) continue;
    if (after == sheet.cues[i].key) steps.Element(i).Fail("a step cannot wait for itself", "after");
    if (std::none_of(sheet.cues.begin(), sheet.cues.end(), [&](const TutorialCue& c) { return c.key == after; }))
      steps.Element(i).Fail("no step of this sheet has the key " + Quote(after), "after");
  }
  return sheet;
}

// The first shown object of the battle screen so named.
GameObject* BattleTutorialCues::Screen(const std::string& name) {
  if (!screen_) {
    GameObject* screen = world().Find(kBattleScreen);
    if (!screen) return nullptr;
    screen_ = screen;
    named_.clear();
  }
  auto it = std::find_if(named_.begin(), named_.end(), [&](const NamedObjects& n) { return n.name == name; });
  if (it == named_.end()) {
    named_.push_back({name, {}});
    CollectNamed(screen_->transform(), name, named_.back().objects);
    it = std::prev(named_.end());
  }
  // In tree order, the first shown is the one a walk that skips hidden branches would meet.
  for (const Ref<GameObject>& ref : it->objects)
    if (GameObject* go = ref.Get(); go && go->activeInHierarchy()) return go;
  return nullptr;
}

const std::vector<Ref<mbFriendInfo>>& BattleTutorialCues::Placed() {
  if (!counter_) counter_ = world().FindObjectOfType<mbFriendCounter>();
  int total = -1;  // without a counter: searched every time
  if (const mbFriendCounter* counter = counter_.Get()) {
    total = 0;
    for (int n : counter->CharaCounts) total += n;
  }
  if (total < 0 || total != placedTotal_) {
    placed_.clear();
    for (mbFriendInfo* info : PlacedFriends(world())) placed_.emplace_back(info);
    placedTotal_ = total;
  }
  return placed_;
}

bool BattleTutorialCues::Holds(const TutorialCondition& c) {
  bool holds = false;
  switch (c.moment) {
    case TutorialMoment::BattleRunning:
      holds = !world().Find(kStartOverlay);
      break;
    case TutorialMoment::SelectUIShown:
      holds = Screen("FriendSelectUI") != nullptr;
      break;
    case TutorialMoment::OKUIShown:
      holds = Screen("FriendOKUI") != nullptr;
      break;
    case TutorialMoment::EnhanceUIShown:
      holds = Screen("FriendEnhanceUI") != nullptr;
      break;
    case TutorialMoment::FriendPlaced:
      for (const Ref<mbFriendInfo>& ref : Placed())
        if (const mbFriendInfo* info = ref.Get(); info && !info->gameObject().destroyPending()) holds = true;
      break;
    case TutorialMoment::CanEnhance: {
      mbInGameManager* manager = Manager();
      if (!manager) break;
      for (const Ref<mbFriendInfo>& ref : Placed()) {
        const mbFriendInfo* info = ref.Get();
        if (!info || info->gameObject().destroyPending()) continue;
        if (info->EnhanceCount() <= mbFriendSelector::MAX_ENHANCE_COUNT &&
            EnhancePrice(info->UnboostedAtkPower(), info->EnhanceCount(), info->Cost()) <= manager->Cost())
          holds = true;
      }
      break;
    }
    case TutorialMoment::SkillButtonShown:
      holds = Screen("SpecialSkillButton_*") != nullptr;
      break;
  }
  return holds != c.negated;
}

mbInGameManager* BattleTutorialCues::Manager() {
  if (!manager_) {
    GameObject* managerObject = world().Find("InGameManager");
    manager_ = managerObject ? managerObject->GetComponent<mbInGameManager>() : nullptr;
  }
  return manager_.Get();
}

// Steps wait for a running battle: not paused, not in a cut-in, not over.
bool BattleTutorialCues::Calm() {
  if (engine().time().timeScale() <= 0) return false;
  mbInGameManager* manager = Manager();
  if (!manager || manager->m_isClear || manager->isGameOver()) return false;
  if (!skills_) skills_ = world().FindObjectOfType<mbFriendSpecialSkill>();
  mbFriendSpecialSkill* skills = skills_.Get();
  return !(skills && skills->m_play_specialSkill);
}

// Points the step at its target now; false when the target is not shown.
bool BattleTutorialCues::Place(size_t index) {
  mbTutorial* tutorial = m_tutorial.Get();
  const TutorialCue& cue = m_cues[index];
  if (cue.target.empty()) return true;
  auto* root = tutorial->m_tutorialRoot ? dynamic_cast<RectTransform*>(&tutorial->m_tutorialRoot->transform()) : nullptr;
  if (!root) return false;
  // Where the root's local units are: screen pixels through its matrix.
  glm::vec2 a, b;
  if (cue.target == kPlacedFriend) {
    const std::vector<mbFriendInfo*> placed = PlacedFriends(world());
    Camera* camera = Camera::main(engine());
    if (placed.empty() || !camera) return false;
    const glm::vec3 s = camera->WorldToScreenPoint(placed.front()->transform().position());
    if (!root->ScreenPointToLocal({s.x, s.y}, a)) return false;
    a -= glm::vec2(kFriendHole / 2);
    b = a + glm::vec2(kFriendHole);
  } else {
    GameObject* go = Screen(cue.target);
    auto* rect = go ? dynamic_cast<RectTransform*>(&go->transform()) : nullptr;
    if (!rect) return false;
    const Rect r = rect->screenBounds();
    if (!root->ScreenPointToLocal({r.x, r.y}, a) || !root->ScreenPointToLocal({r.xMax(), r.yMax()}, b)) return false;
  }
  const glm::vec2 lo = glm::min(a, b), hi = glm::max(a, b);
  const glm::vec2 center = (lo + hi) * 0.5f, size = (hi - lo) * kHoleFit;
  if (index >= m_authored.size()) return false;
  Tutorial& step = tutorial->m_tutorials[index];
  const Tutorial& authored = m_authored[index];
  step.m_unmaskPos = center + authored.m_unmaskPos;
  step.m_unmaskScale = {size / kHoleUnit, 1};
  step.m_imagePos = step.m_unmaskPos + authored.m_imagePos;
  // The window keeps clear of the hole: to the other half of the screen when they meet.
  step.m_msgWindowPos = authored.m_msgWindowPos;
  const glm::vec2 holeHalf = size * 0.5f, windowHalf = kWindowSize * 0.5f;
  const bool meet = std::abs(step.m_msgWindowPos.y - step.m_unmaskPos.y) < holeHalf.y + windowHalf.y &&
                    std::abs(step.m_msgWindowPos.x - step.m_unmaskPos.x) < holeHalf.x + windowHalf.x;
  // The panel a hole is cut into usually lies around it: the window goes to the far half.
  if (meet) step.m_msgWindowPos = {0, step.m_unmaskPos.y > 0 ? -kFarWindowY : kFarWindowY};
  return true;
}

void BattleTutorialCues::Start() {
  if (mbTutorial* tutorial = m_tutorial.Get()) m_authored = tutorial->m_tutorials;
}

// The steps' seen marks and the skip, read again only when the store has moved.
void BattleTutorialCues::ReadProgress() {
  PreferenceStore& store = PreferenceStore::Instance();
  if (progressRead_ && store.revision() == progressRevision_) return;
  seen_.resize(m_cues.size());
  afterSeen_.resize(m_cues.size());
  for (size_t i = 0; i < m_cues.size(); ++i) {
    seen_[i] = TutorialProgress::IsSeen(m_cues[i].key);
    afterSeen_[i] = m_cues[i].after.empty() || TutorialProgress::IsSeen(m_cues[i].after);
  }
  skipped_ = TutorialProgress::IsSkipped();
  progressRead_ = true;
  progressRevision_ = store.revision();
}

bool IsOpeningStep(const TutorialCue& cue) {
  return cue.when.moment == TutorialMoment::BattleRunning && !cue.when.negated;
}

bool BattleTutorialCues::OpeningPending() const {
  if (skipped_) return false;
  for (size_t i = 0; i < m_cues.size() && i < seen_.size(); ++i)
    if (IsOpeningStep(m_cues[i]) && !seen_[i]) return true;
  return false;
}

void BattleTutorialCues::ReleaseFirstWave() {
  if (mbEnemyGenerator* generator = m_heldGenerator.Get()) generator->HoldFirstWave(false);
  m_heldGenerator.Reset();
}

void BattleTutorialCues::OnDisable() { ReleaseFirstWave(); }

void BattleTutorialCues::Update() {
  mbTutorial* tutorial = m_tutorial.Get();
  if (!tutorial) {
    ReleaseFirstWave();
    return;
  }
  if (tutorial->isShown()) {
    // A step the player answered through its hole closes by itself.
    if (showing_ >= 0 && tutorial->shownIndex() == showing_) {
      const TutorialCue& cue = m_cues[static_cast<size_t>(showing_)];
      if (cue.until && Holds(*cue.until)) tutorial->HideTutorial();
    }
    return;
  }
  showing_ = -1;
  ReadProgress();
  // The last opening step has been read (its window closed) or skipped: the waves may come.
  if (m_heldGenerator && !OpeningPending()) ReleaseFirstWave();
  // Nothing left to show: the searches below are spared.
  bool pending = false;
  for (size_t i = 0; i < m_cues.size() && i < tutorial->m_tutorials.size() && !pending; ++i)
    pending = !seen_[i];
  if (!pending || skipped_ || !Calm()) {
    candidate_ = -1;
    return;
  }
  int next = -1;
  for (size_t i = 0; i < m_cues.size() && i < tutorial->m_tutorials.size(); ++i) {
    const TutorialCue& cue = m_cues[i];
    if (seen_[i] || !afterSeen_[i]) continue;
    if (Holds(cue.when)) {
      next = static_cast<int>(i);
      break;
    }
  }
  if (next != candidate_) {
    candidate_ = next;
    heldFor_ = 0;
  }
  if (next < 0) return;
  heldFor_ += engine().time().deltaTime();
  if (heldFor_ < m_cues[static_cast<size_t>(next)].settle) return;
  if (!Place(static_cast<size_t>(next))) return;
  TutorialProgress::MarkSeen(m_cues[static_cast<size_t>(next)].key);
  candidate_ = -1;
  showing_ = next;
  tutorial->ShowTutorial(next);
}

void RegisterTutorialContent(Engine& engine) {
  engine.resources().Register(kTutorialTemplate, BuildTutorialOverlay);
  engine.resources().Register(kTutorialFingerTemplate, BuildFinger);
}

void SwitchOffBattleTutorial(Engine& engine) {
  // Switched off, it holds no wave either (OnDisable lets go).
  if (auto* cues = engine.world().FindObjectOfType<BattleTutorialCues>()) cues->SetEnabled(false);
}

std::optional<TutorialSheet> LoadBattleTutorial(Engine& engine, const std::string& stageName,
                                               const std::filesystem::path& contentDir) {
  const std::filesystem::path file = contentDir / kTutorialDataFolder / (stageName + ".json");
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) return std::nullopt;
  TutorialSheet sheet = LoadTutorialSheet(file);
  auto fail = [&](size_t i, const char* field, const std::string& problem) {
    throw DataError(file.string() + ": field steps[" + std::to_string(i) + "]." + field + ": " + problem);
  };
  for (size_t i = 0; i < sheet.steps.size(); ++i)
    if (!sheet.steps[i].m_showImage.empty() && !engine.resources().Has(sheet.steps[i].m_showImage))
      fail(i, "m_showImage", "no template " + Quote(sheet.steps[i].m_showImage));
  // A target the screen lacks would leave its step waiting unseen for ever.
  std::vector<std::string> names;
  for (size_t i = 0; i < sheet.cues.size(); ++i) {
    const std::string& target = sheet.cues[i].target;
    if (target.empty() || target == kPlacedFriend) continue;
    if (names.empty()) names = BattleScreenNames(engine);
    if (names.empty()) break;
    if (std::any_of(names.begin(), names.end(), [&](const std::string& n) { return NameMatches(n, target); }))
      continue;
    const bool prefix = target.back() == '*';
    fail(i, "target",
         "the battle screen has no object " + std::string(prefix ? "whose name starts with " : "named ") +
             Quote(prefix ? target.substr(0, target.size() - 1) : target));
  }
  return sheet;
}

void AddBattleTutorial(Engine& engine, TutorialSheet sheet) {
  GameObject* overlay = engine.Instantiate(kTutorialTemplate);
  if (!overlay) return;
  auto* tutorial = overlay->GetComponent<mbTutorial>();
  tutorial->m_tutorials = std::move(sheet.steps);
  auto* cues = overlay->AddComponent<BattleTutorialCues>();
  cues->m_cues = std::move(sheet.cues);
  cues->m_tutorial = tutorial;
  // Steps of the opening this save has not seen: the first wave waits for them.
  if (TutorialProgress::IsSkipped()) return;
  const bool unseen = std::any_of(cues->m_cues.begin(), cues->m_cues.end(), [](const TutorialCue& cue) {
    return IsOpeningStep(cue) && !TutorialProgress::IsSeen(cue.key);
  });
  auto* generator = engine.world().FindObjectOfType<mbEnemyGenerator>();
  if (!unseen || !generator) return;
  generator->HoldFirstWave(true);
  cues->m_heldGenerator = generator;
}

}  // namespace mamori

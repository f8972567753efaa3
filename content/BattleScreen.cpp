#include "content/BattleScreen.h"

#include <map>
#include <string>

#include "battle/mbBattleMainCanvasRoot.h"
#include "battle/mbWavePreview.h"
#include "content/DebugScene.h"
#include "content/EnemyTemplates.h"
#include "content/FriendScreen.h"
#include "content/FriendUiTemplates.h"
#include "content/SerifBox.h"
#include "content/StageSelectList.h"
#include "content/UiStyle.h"
#include "economy/mbTweet.h"
#include "friends/mbFriendCounter.h"
#include "platform/core/DataReader.h"
#include "platform/core/Engine.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIFactory.h"
#include "presentation/BackAction.h"
#include "presentation/mbAspectCameraCanvas.h"
#include "presentation/mbBattleStartRandomSerif.h"

namespace mamori {
namespace {

// The pause overlay's retry reloads the stage being played. Hooked on the
// screen's first frame, after the controller's own handler that lifts the
// pause, so the reload comes last and the new battle starts at speed 1.
class RetryReloadsStage : public Component {
 public:
  Ref<Button> m_retry;
  void Start() override {
    // The button is looked up once, on the first frame; if it is gone, nothing is hooked. The
    // listener captures the engine rather than this component, so it does not depend on the
    // component's lifetime.
    if (Button* retry = m_retry.Get()) retry->onClick.AddListener([&e = engine()] { style::ReloadActiveScene(e); });
  }
};

// On an overlay: while it is shown, the items stand just over it; hidden, back in their home layer.
class LiftWhileShown : public Component {
 public:
  std::vector<Ref<GameObject>> m_items;
  Ref<Transform> m_home, m_over;
  void OnEnable() override { MoveTo(m_over); }
  void OnDisable() override {
    if (!gameObject().destroyPending()) MoveTo(m_home);
  }

 private:
  void MoveTo(const Ref<Transform>& layer) {
    Transform* to = layer.Get();
    if (!to) return;
    for (const Ref<GameObject>& item : m_items)
      if (GameObject* go = item.Get()) go->transform().SetParent(to, false);
  }
};

// Anchors are fractions of the parent with y pointing up, which is why offsets from a top anchor
// are negative to go down and offsets from a right anchor are negative to go left.
constexpr glm::vec2 kTopLeft{0, 1}, kTopRight{1, 1}, kTop{0.5f, 1}, kBottom{0.5f, 0}, kCenter{0.5f, 0.5f};

// Icon and value in a rounded box at a corner of the screen. The box takes
// the taps on it: they are not meant for the field under it.
Text* Counter(World& world, Transform* parent, const std::string& name, glm::vec2 position, const char* icon,
              const char* caption) {
  Image* box = ui::CreateImage(world, name, parent, RectDef::At(kTopLeft, position, {300, 110}),
                               Color::White(), Sprite{style::kPanel});
  Image* pic = ui::CreateImage(world, "Icon", &box->transform(), RectDef::At({0, 0.5f}, {20, 0}, {80, 80}),
                               Color::White(), Sprite{icon});
  // With the icon out of hit-testing, a press on it meets the box behind it.
  pic->raycastTarget = false;
  ui::CreateText(world, "Caption", &box->transform(), RectDef::At({0, 1}, {115, -10}, {170, 36}), caption, 28,
                 style::kBrown);
  // Only the value is returned, because the caption and the icon stay as built. It shows "0" until
  // something writes to it.
  return ui::CreateText(world, "Value", &box->transform(), RectDef::At({0, 0}, {115, 8}, {170, 64}), "0", 56,
                        style::kInk);
}

// Stage scene name to the title the stage select shows for it.
using StageTitles = std::map<std::string, std::string>;

// Without the list (its own screen says what is wrong with it) the clear panel shows names only.
StageTitles LoadStageTitles(const std::filesystem::path& contentDir) {
  StageTitles titles;
  try {
    for (const StageSelectEntry& e : LoadStageSelectList(contentDir / kStageSelectFile).entries)
      titles[e.name] = e.m_titleString;
  } catch (const DataError&) {
  }
  return titles;
}

// Under the wave panel: the next wave's kinds with their counts, and the
// button that calls it now. Its component sits on the wave panel, which always
// shows, so it can hide the preview once no wave is left.
void BuildWavePreview(Engine& engine, Transform* root, Image& waveBox) {
  World& world = engine.world();
  auto* preview = waveBox.gameObject().AddComponent<mbWavePreview>();
  Image* box = ui::CreateImage(world, "WaveNext", root, RectDef::At(kTop, {0, -140}, {640, 96}), Color::White(),
                               Sprite{style::kPanel});
  // Only its button takes taps: the rest of the field under it stays open to placing.
  box->raycastTarget = false;
  preview->m_content = &box->gameObject();
  Text* caption = ui::CreateText(world, "Caption", &box->transform(), RectDef::At({0, 0.5f}, {15, 0}, {120, 80}),
                                 "次の\nWave", 26, style::kBrown);
  caption->lineSpacing = 0.9f;
  for (int i = 0; i < 3; ++i) {
    RectTransform* slot = ui::CreateRect(world, "Kind_" + std::to_string(i), &box->transform(),
                                         RectDef::At({0, 0.5f}, {140 + 110.0f * static_cast<float>(i), 0}, {110, 80}));
    Image* icon = ui::CreateImage(world, "Icon", slot, RectDef::At({0, 0.5f}, {0, 0}, {56, 56}));
    icon->raycastTarget = false;
    Text* count = ui::CreateText(world, "Count", slot, RectDef::At({1, 0.5f}, {0, -8}, {54, 50}), "×0", 30,
                                 style::kInk);
    count->shrinkToFit = true;
    preview->m_slots.push_back({&slot->gameObject(), icon, count});
  }
  const auto& catalog = engine.Service<EnemyTemplateCatalog>();
  for (const std::string& path : catalog.Paths()) preview->m_pictures[path] = Sprite{catalog.Picture(path)};
  Button* call = ui::CreateButton(world, "CallWave", &box->transform(), RectDef::At({1, 0.5f}, {-10, 0}, {160, 80}),
                                  CallEarlyLabel(0), 28);
  style::Dress(*call);
  preview->m_callButton = call;
  preview->m_callText = call->gameObject().GetComponentInChildren<Text>();
  if (Text* label = preview->m_callText.Get()) label->lineSpacing = 0.9f;
}

GameObject* BuildBattleScreen(Engine& engine, Transform* parent, const StageTitles& titles) {
  World& world = engine.world();
  Canvas* canvas = ui::CreateCanvas(world, "Canvas_InGameMain", 10, parent);
  canvas->gameObject().AddComponent<mbAspectCameraCanvas>();
  Transform* root = &canvas->transform();
  auto* screen = canvas->gameObject().AddComponent<mbBattleMainCanvasRoot>();
  // First, so that every other part of the screen lies over the field's touch area.
  const FieldLayer field = BuildFieldLayer(engine, root);

  // Life and cost.
  screen->m_lifeText = Counter(world, root, "Life", {30, -24}, style::kHeart, "ライフ");
  screen->m_costText = Counter(world, root, "Cost", {350, -24}, style::kPeople, "人脈");

  // Waves left and the countdown to the next one.
  Image* waveBox = ui::CreateImage(world, "Wave", root, RectDef::At(kTop, {0, -24}, {560, 110}), Color::White(),
                                   Sprite{style::kPanel});
  ui::CreateText(world, "Caption", &waveBox->transform(), RectDef::At({0, 1}, {20, -10}, {250, 36}), "残りWave", 28,
                 style::kBrown);
  screen->m_remindWaveText = ui::CreateText(world, "RemindWave", &waveBox->transform(),
                                            RectDef::At({0, 0}, {20, 8}, {250, 64}), "0", 56, style::kInk);
  ui::CreateText(world, "Caption2", &waveBox->transform(), RectDef::At({1, 1}, {-20, -10}, {250, 36}),
                 "次のWaveまで", 28, style::kBrown);
  screen->m_enemyDelayTimeText = ui::CreateText(world, "DelayTime", &waveBox->transform(),
                                                RectDef::At({1, 0}, {-20, 8}, {250, 64}), "0", 56, style::kInk);
  BuildWavePreview(engine, root, *waveBox);

  // Double speed and pause, under the panels that open at a tap; lifted over the pause overlay while it shows.
  RectTransform* speedLayer = ui::CreateRect(world, "SpeedAndPause", root, RectDef::Stretch());
  Button* x2 = ui::CreateButton(world, "x2", speedLayer, RectDef::At(kTopRight, {-250, -75}, {120, 120}));
  x2->GetComponent<Image>()->sprite = Sprite{style::kX2};
  screen->m_x2Root = &x2->gameObject();
  Image* x2Off = ui::CreateImage(world, "InactiveX2", &x2->transform(), RectDef::Stretch(), Color::White(),
                                 Sprite{style::kX2Inactive});
  x2Off->raycastTarget = false;
  screen->m_inactiveX2Img = x2Off;
  Button* pause = ui::CreateButton(world, "Pause", speedLayer, RectDef::At(kTopRight, {-100, -75}, {120, 120}));
  pause->GetComponent<Image>()->sprite = Sprite{style::kPause};
  screen->m_pauseRoot = &pause->gameObject();
  Image* resume = ui::CreateImage(world, "Resume", &pause->transform(), RectDef::Stretch(), Color::White(),
                                  Sprite{style::kResume});
  resume->raycastTarget = false;
  resume->SetEnabled(false);
  screen->m_resumeImg = resume;

  AddForceClearButton(engine, root);
  const FriendPanels panels = BuildFriendScreen(engine, root, field, *screen);
  for (Text* counter : {screen->m_lifeText.Get(), screen->m_costText.Get(), screen->m_remindWaveText.Get()})
    panels.KeepClearOf(dynamic_cast<RectTransform*>(counter->transform().parent()));
  for (Button* control : {x2, pause}) panels.KeepClearOf(dynamic_cast<RectTransform*>(&control->transform()));
  if (Transform* forceClear = root->Find("ForceClear")) panels.KeepClearOf(dynamic_cast<RectTransform*>(forceClear));
  if (Transform* next = root->Find("WaveNext")) panels.KeepClearOf(dynamic_cast<RectTransform*>(next));
  // What a UFO keeps clear of.
  for (Transform* child : root->children())
    for (const char* name : {"Life", "Cost", "Wave"})
      if (child->gameObject().name() == name)
        if (auto* rect = dynamic_cast<RectTransform*>(child)) screen->m_hudPanels.emplace_back(rect);
  for (Button* control : {x2, pause})
    if (auto* rect = dynamic_cast<RectTransform*>(&control->transform())) screen->m_hudPanels.emplace_back(rect);
  if (auto* counts = canvas->gameObject().GetComponentInChildren<mbFriendCounter>(true))
    if (auto* rect = dynamic_cast<RectTransform*>(&counts->transform())) screen->m_hudPanels.emplace_back(rect);

  // Red flash over everything but the overlays.
  Image* red = ui::CreateImage(world, "DamageRedScreen", root, RectDef::Stretch(), Color{1, 0, 0, 0});
  red->raycastTarget = false;
  screen->m_damageRedScreen = red;

  // Pause overlay.
  Image* pauseBg = ui::CreateImage(world, "PauseFullScreen", root, RectDef::Stretch(), Color{0, 0, 0, 0.6f});
  ui::CreateText(world, "Title", &pauseBg->transform(), RectDef::At(kCenter, {0, 200}, {800, 140}), "ポーズ中", 96,
                 Color::White());
  Button* retry = ui::CreateButton(world, "Retry", &pauseBg->transform(),
                                   RectDef::At(kCenter, {-260, -60}, {420, 150}), "リトライ", 56);
  style::Dress(*retry);
  Button* toSelect = ui::CreateButton(world, "GoStageSelect", &pauseBg->transform(),
                                      RectDef::At(kCenter, {260, -60}, {420, 150}), "ステージ選択へ", 52);
  style::Dress(*toSelect);
  ui::CreateText(world, "Hint", &pauseBg->transform(), RectDef::At(kCenter, {0, -240}, {1000, 60}),
                 "右上のボタンでゲームにもどる", 36, Color::White());
  screen->m_pauseFullScreenImg = &pauseBg->gameObject();
  screen->m_button_retry = retry;
  screen->m_button_goStageSelect = toSelect;
  pauseBg->gameObject().SetActive(false);
  // The pause button is the way back, so it and double speed stay above the overlay.
  RectTransform* pausedLayer = ui::CreateRect(world, "SpeedAndPause_Paused", root, RectDef::Stretch());
  auto* lift = pauseBg->gameObject().AddComponent<LiftWhileShown>();
  lift->m_items = {&x2->gameObject(), &pause->gameObject()};
  lift->m_home = speedLayer;
  lift->m_over = pausedLayer;
  // Back pauses a running battle, and on the pause screen resumes it, over any open panel.
  AddBackAction(pause->gameObject(), BackAction::kScreen, pause);
  AddBackAction(pauseBg->gameObject(), BackAction::kOverlay, pause);
  canvas->gameObject().AddComponent<RetryReloadsStage>()->m_retry = retry;

  // Clear panel: a tap anywhere goes on.
  Button* clearBg = ui::CreateButton(world, "ClearBG", root, RectDef::Stretch());
  clearBg->GetComponent<Image>()->color = Color{1, 1, 0.9f, 0.75f};
  screen->m_clearUI = &clearBg->gameObject();
  // A cleared battle is not paused by back; the pause screen above it still resumes.
  AddBackAction(clearBg->gameObject(), BackAction::kDialog, std::function<void()>{});
  screen->m_ClearBG = &clearBg->gameObject();
  Image* panel = ui::CreateImage(world, "Panel", &clearBg->transform(), RectDef::At(kCenter, {0, 20}, {1000, 760}),
                                 Color::White(), Sprite{style::kPanel});
  panel->raycastTarget = false;
  Transform* p = &panel->transform();
  ui::CreateText(world, "Title", p, RectDef::At(kTop, {0, -90}, {900, 120}), "ステージクリア！", 88, style::kOrange);
  ui::CreateText(world, "BreakCaption", p, RectDef::At(kTop, {-160, -220}, {500, 60}), "突破された数", 40,
                 style::kBrown);
  screen->m_breakThroghedEnemyNumText =
      ui::CreateText(world, "BreakNum", p, RectDef::At(kTop, {200, -220}, {200, 70}), "0", 56, style::kInk);
  ui::CreateText(world, "BeanCaption", p, RectDef::At(kTop, {-160, -310}, {500, 60}), "獲得した豆", 40,
                 style::kBrown);
  screen->m_getMameNumText =
      ui::CreateText(world, "BeanNum", p, RectDef::At(kTop, {200, -310}, {200, 70}), "0", 56, style::kInk);
  ui::CreateText(world, "RankCaption", p, RectDef::At(kCenter, {-160, -90}, {300, 60}), "ランク", 44,
                 style::kBrown);
  static constexpr const char* kLetters[] = {"S", "A", "B", "C", "D"};
  static constexpr uint32_t kRankColors[] = {0xFFB400, 0xE8503A, 0x3A8FE8, 0x3AB86A, 0x8A8A8A};
  for (int i = 0; i < 5; ++i) {
    Text* mark = ui::CreateText(world, std::string("Rank_") + kLetters[i], p,
                                RectDef::At(kCenter, {120, -90}, {240, 220}), kLetters[i], 200,
                                Color::Hex(kRankColors[i]));
    mark->gameObject().SetActive(false);
    screen->m_ranks[static_cast<size_t>(i)] = &mark->gameObject();
  }
  // The stage's name and, beside it, its title; clear of the share button on the right.
  screen->m_clearSceneText = ui::CreateText(world, "SceneName", p, RectDef::At(kBottom, {-225, 110}, {250, 60}), "",
                                            40, style::kBrown, TextAlign::MiddleRight);
  screen->m_clearSceneText->wrap = false;
  const auto title = titles.find(engine.scenes().ActiveSceneName());
  Text* stageTitle = ui::CreateText(world, "StageTitle", p, RectDef::At(kBottom, {60, 110}, {280, 60}),
                                    title != titles.end() ? title->second : "", 38, style::kInk, TextAlign::MiddleLeft);
  stageTitle->wrap = false;
  ui::CreateText(world, "TapNext", p, RectDef::At(kBottom, {0, 45}, {900, 50}), "タップして次へ", 34, style::kInk);
  // Above the panel's own tap, so a press here shares instead of going on.
  Button* share = ui::CreateButton(world, "Share", p, RectDef::At({1, 0}, {-80, 70}, {200, 90}), "シェア", 38);
  style::Dress(*share);
  auto* tweet = share->gameObject().AddComponent<mbTweet>();
  Ref<mbTweet> tweetRef = tweet;
  share->onClick.AddListener([tweetRef] {
    if (mbTweet* t = tweetRef.Get()) t->TweetButton();
  });

  screen->m_getMameUI = kBeanPopupTemplate;
  return &canvas->gameObject();
}

// A white veil over the field that fades, with a friend's line, as the
// battle begins; the controller removes it after 2 seconds.
GameObject* BuildStartOverlay(Engine& engine, Transform* parent, const RandomTextArray& lines) {
  World& world = engine.world();
  Canvas* canvas = ui::CreateCanvas(world, "Canvas_InGameStart", 20, parent);
  canvas->gameObject().AddComponent<mbAspectCameraCanvas>();
  Image* white = ui::CreateImage(world, "White", &canvas->transform(), RectDef::Stretch(), Color::White());
  // The veil spans the screen, so it is kept out of hit-testing to leave the controls below it
  // usable while it fades.
  white->raycastTarget = false;
  ui::CreateText(world, "Start", &canvas->transform(), RectDef::At(kCenter, {0, 110}, {1200, 200}),
                               "バトルスタート！", 120, style::kOrange);
  auto* serif = canvas->gameObject().AddComponent<mbBattleStartRandomSerif>();
  BuildSerifBox(engine, &canvas->transform(), RectDef::At(kCenter, {-560, -170}, {170, 170}), *serif, lines);
  // Everything of the overlay fades together.
  std::vector<Graphic*> graphics;
  // Must come after the last part has been added: the list is taken once, and a graphic created
  // later would keep its alpha.
  canvas->gameObject().GetComponentsInChildren(graphics, true);
  // The tween runs on after this function has returned, and a part may be destroyed in the
  // meantime; a Ref then gives null and that part is skipped.
  std::vector<Ref<Graphic>> parts(graphics.begin(), graphics.end());
  // Writes the same absolute alpha to each part, so a part built half transparent would jump to
  // full strength at the first step. InQuad starts slowly: halfway through, the eased progress is
  // 0.25 and alpha still 0.75. With the delay, the fade ends after 0.3 + 1.5 = 1.8 seconds, before
  // the overlay is removed; longer times must stay within those 2 seconds.
  tween::Value(canvas->gameObject(), 1.0f, 0.0f, 1.5f, [parts](float a) {
    for (const Ref<Graphic>& part : parts)
      if (Graphic* g = part.Get()) g->color.a = a;
  }).Ease(tween::EaseType::InQuad).Delay(0.3f);
  return &canvas->gameObject();
}

}  // namespace

void RegisterBattleScreen(Engine& engine, const std::filesystem::path& contentDir) {
  engine.resources().Register(kBattleScreenTemplate, [titles = LoadStageTitles(contentDir)](Engine& e, Transform* parent) {
    return BuildBattleScreen(e, parent, titles);
  });
  engine.resources().Register(kBattleStartTemplate,
                              [lines = LoadLines(engine, contentDir, kBattleStartLinesFile)](Engine& e, Transform* parent) {
                                return BuildStartOverlay(e, parent, lines);
                              });
  RegisterFriendUiTemplates(engine);
}

}  // namespace mamori

/*
 * Builds the bean bonus screen under one canvas and gives the mbMameBonus on that canvas pointers
 * to the texts and groups it works with. The panel carries two groups of the same size, the offer
 * with its watch button and the result with the amount; both are left active here, and switching
 * between them goes through those pointers. A press on the watch button calls ShowRewardedAd,
 * while the close button destroys the whole canvas. Registration just hands the builder over under
 * the template name, so nothing is made at that moment.
 */
#include "content/MameBonusScreen.h"

#include "content/UiStyle.h"
#include "economy/GoogleAds.h"
#include "economy/mbMameBonus.h"
#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIFactory.h"
#include "presentation/BackAction.h"
#include "presentation/mbAspectCameraCanvas.h"

namespace mamori {
namespace {

constexpr glm::vec2 kCenter{0.5f, 0.5f}, kTop{0.5f, 1}, kBottom{0.5f, 0};
constexpr const char* kBean = "art/effects/bean.svg";

// The watch button's label repeats the multiplier once it is drawn.
class WatchLabel : public Component {
 public:
  Ref<mbMameBonus> bonus;
  Ref<Text> label;
  // Copies the number in each frame instead of waiting for a signal, so the label follows
  // m_nowBairitsu whenever it changes: with 5 it reads "動画を見て 5 倍にする". Both references are tested
  // first, and with either gone the text stays as it was.
  void Update() override {
    mbMameBonus* b = bonus.Get();
    Text* t = label.Get();
    if (b && t) t->text = "動画を見て " + std::to_string(b->m_nowBairitsu) + " 倍にする";
  }
};

// A part of the panel shown or hidden as one.
RectTransform* Group(World& world, const char* name, Transform* parent) {
  // Stretched over the parent, so children anchored to the top, centre or bottom of a group land
  // where they would on the panel itself.
  return ui::CreateRect(world, name, parent, RectDef::Stretch());
}

GameObject* BuildMameBonusScreen(Engine& engine, Transform* parent) {
  World& world = engine.world();
  // Over the battle screen (10) and the start overlay (20).
  Canvas* canvas = ui::CreateCanvas(world, "Canvas_MameBonus", 30, parent);
  canvas->gameObject().AddComponent<mbAspectCameraCanvas>();
  Transform* root = &canvas->transform();
  // Sits on the canvas and not in a group, so hiding the offer or the result leaves the
  // component's own object active.
  auto* bonus = canvas->gameObject().AddComponent<mbMameBonus>();
  // Takes the touches that would reach the clear panel below.
  ui::CreateImage(world, "Shade", root, RectDef::Stretch(), Color{0, 0, 0, 0.55f});
  Image* panel = ui::CreateImage(world, "Panel", root, RectDef::At(kCenter, {0, 0}, {1100, 800}), Color::White(),
                                 Sprite{style::kPanel});
  // Touches on the panel's picture pass through to the shade, which stops them.
  panel->raycastTarget = false;
  Transform* p = &panel->transform();
  ui::CreateText(world, "Title", p, RectDef::At(kTop, {0, -80}, {1000, 110}), "豆ボーナス！", 84, style::kOrange);

  // The offer.
  RectTransform* offer = Group(world, "ShowAdsUI", p);
  Transform* o = offer;
  ui::CreateText(world, "NowCaption", o, RectDef::At(kTop, {-170, -200}, {420, 60}), "獲得した豆", 40, style::kBrown);
  bonus->m_nowMameNum = ui::CreateText(world, "NowMameNum", o, RectDef::At(kTop, {200, -200}, {300, 80}), "0", 64,
                                       style::kInk);
  bonus->m_nowMameNum->shrinkToFit = true;
  ui::CreateText(world, "Line1", o, RectDef::At(kCenter, {-110, 50}, {560, 70}), "動画を見ると豆が", 48, style::kInk);
  // The "5" is a starting text; the component rewrites it through m_text_bairitsu, a list that
  // gets this one entry.
  Text* bairitsu = ui::CreateText(world, "Bairitsu", o, RectDef::At(kCenter, {250, 50}, {160, 150}), "5", 130,
                                  style::kOrange);
  ui::CreateText(world, "Bai", o, RectDef::At(kCenter, {370, 40}, {100, 80}), "倍", 60, style::kOrange);
  Button* watch = ui::CreateButton(world, kMameBonusWatchButton, o, RectDef::At(kBottom, {0, 200}, {620, 140}), "", 48);
  style::Dress(*watch);
  // The button is made with an empty label of its own, and this text over it is the one WatchLabel
  // fills.
  Text* watchLabel = ui::CreateText(world, "Label", &watch->transform(), RectDef::Stretch(), "", 46, style::kInk);
  auto* repeat = canvas->gameObject().AddComponent<WatchLabel>();
  repeat->bonus = bonus;
  repeat->label = watchLabel;
  bonus->m_text_bairitsu = {bairitsu};
  Text* notReady = ui::CreateText(world, "NotReady", o, RectDef::At(kBottom, {0, 148}, {1000, 44}),
                                  "広告の準備ができていません。少し待ってからもう一度押してね", 32, Color::Hex(0xD03030));
  bonus->m_notReadyNotice = &notReady->gameObject();
  bonus->m_showAdsUI = &offer->gameObject();
  // The listener keeps a Ref and looks it up at the press; a raw pointer could dangle once the
  // component is destroyed.
  Ref<mbMameBonus> self = bonus;
  watch->onClick.AddListener([self] {
    if (mbMameBonus* b = self.Get()) b->ShowRewardedAd();
  });

  // The result, after the reward.
  RectTransform* result = Group(world, "GiveMameUIGroup", p);
  Transform* r = result;
  ui::CreateText(world, "Caption", r, RectDef::At(kCenter, {0, 150}, {1000, 70}), "ボーナスで豆がふえた！", 52,
                 style::kBrown);
  Image* bean = ui::CreateImage(world, "Bean", r, RectDef::At(kCenter, {-220, 0}, {120, 120}), Color::White(),
                                Sprite{kBean});
  bean->raycastTarget = false;
  bonus->m_giveMameNum = ui::CreateText(world, "GiveMameNum", r, RectDef::At(kCenter, {40, 0}, {360, 150}), "0", 120,
                                        style::kOrange);
  bonus->m_giveMameNum->shrinkToFit = true;  // a large battle times 9 runs to ten digits
  bonus->m_purseFullNotice = &ui::CreateText(world, "PurseFull", r, RectDef::At(kCenter, {0, -130}, {1000, 56}),
                                             "豆がいっぱい！ これ以上は持てません", 36, Color::Hex(0xD03030))
                                  ->gameObject();
  bonus->m_giveMameUIGroup = &result->gameObject();

  // Leaving without an ad, or after the payout.
  Button* close = ui::CreateButton(world, kMameBonusCloseButton, p, RectDef::At(kBottom, {0, 34}, {360, 100}),
                                   "もどる", 44);
  style::Dress(*close);
  // Destroying the canvas takes the component, both groups and this button with it, so the next
  // showing needs a new instance of the template. The engine is captured by reference and must
  // outlive the screen.
  Ref<GameObject> screen = &canvas->gameObject();
  close->onClick.AddListener([screen, &engine] {
    if (GameObject* s = screen.Get()) engine.Destroy(s);
  });
  // Back is tied to the close button, so both ways of leaving share one listener.
  AddBackAction(canvas->gameObject(), BackAction::kTop, close);
  return &canvas->gameObject();
}

}  // namespace

void RegisterMameBonusScreen(Engine& engine) { engine.resources().Register(kMameBonusTemplate, BuildMameBonusScreen); }

void BuildGoogleAdsObject(World& world) { world.Create("GoogleAds")->AddComponent<GoogleAds>(); }

}  // namespace mamori

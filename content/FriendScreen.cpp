/*
 * Builds the battle screen's controls for calling, placing, enhancing and selling friends, the
 * counters and the special skill buttons, and connects them to the components that run them.
 * BuildFieldLayer comes first; its touch area and marks layer are then passed to
 * BuildFriendScreen. There the selector is the hub: taps and buttons call it, and the builders
 * store in it the objects it has to show and hide. Panels that open at a tapped point are
 * collected in FriendPanels, through which they are told which fixed parts of the screen not to
 * cover.
 */
#include "content/FriendScreen.h"

#include <algorithm>
#include <memory>
#include <string>

#include "battle/mbBattleMainCanvasRoot.h"
#include "content/FriendTemplates.h"
#include "content/FriendUiTemplates.h"
#include "content/SkillContent.h"
#include "content/StayOnScreen.h"
#include "content/UiStyle.h"
#include "friends/ParamFriendTable.h"
#include "friends/mbFriendCounter.h"
#include "friends/mbFriendEnhance.h"
#include "friends/mbFriendInfo.h"
#include "friends/mbFriendSelector.h"
#include "friends/mbFriendSpecialSkill.h"
#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIFactory.h"
#include "presentation/BackAction.h"

namespace mamori {
namespace {

constexpr glm::vec2 kCenter{0.5f, 0.5f};
constexpr const char* kCard = "art/ui/card.svg";
constexpr const char* kPin = "art/ui/pin.svg";
constexpr const char* kRange = "art/ui/range.svg";
constexpr const char* kPower = "art/ui/power.svg";
constexpr const char* kClock = "art/ui/clock.svg";
constexpr const char* kArrow = "art/ui/arrow.svg";
constexpr const char* kSkillRing = "art/ui/skill_ring.svg";
constexpr Color kShade{0.28f, 0.2f, 0.12f, 0.78f};  // the cream panel darkened, for white labels
constexpr Color kCountBar{0.09f, 0.07f, 0.06f, 0.94f};  // darker still: pure red reads on it too
constexpr Color kCountSlash{0.75f, 0.72f, 0.68f, 1};
constexpr Color kDim{0, 0, 0, 0.55f};  // under a dialog: the battle goes on behind it

// The picture of a card greys with the card, which the affordability tint colours.
class FollowTint : public Component {
 public:
  // A Ref, so if the card goes away the picture just keeps its last colour.
  Ref<Image> source;
  // Copies the whole colour, alpha included, once a frame. Running in the late step lets it pick
  // up a tint that was set during the same frame's updates.
  void LateUpdate() override {
    if (Image* from = source.Get())
      if (Image* to = GetComponent<Image>()) to->color = from->color;
  }
};

// For decoration only: with hits turned off, a tap on the picture reaches the button or field
// behind it.
Image* Picture(World& world, const std::string& name, Transform* parent, const RectDef& def, const char* sprite) {
  Image* image = ui::CreateImage(world, name, parent, def, Color::White(), Sprite{sprite});
  image->raycastTarget = false;
  return image;
}

// A point of the screen that the selector moves to the tap; what it shows hangs around it.
RectTransform* TapAnchor(World& world, const std::string& name, Transform* parent) {
  // Zero size, so the offsets of its children count straight from the tapped point.
  return ui::CreateRect(world, name, parent, RectDef::At(kCenter, {0, 0}, {0, 0}));
}

// Null when the object's transform is not a RectTransform. FriendPanels::KeepClearOf ignores a
// null part.
RectTransform* RectOf(Component* c) { return dynamic_cast<RectTransform*>(&c->transform()); }

// The pin's tip, 5/6 down its picture, stands on the point.
constexpr glm::vec2 kPinOffset{0, 27}, kPinSize{80, 80};

// The picture is 80 high with its centre 27 above the point, so it reaches from 67 down to -13.
// Five sixths of 80 is about 66.7, which puts the tip at roughly 0, on the point itself.
Image* PinAt(World& world, Transform* anchor) {
  return Picture(world, "Pin", anchor, RectDef::At(kCenter, kPinOffset, kPinSize), kPin);
}

// The spot at the point that a panel opening there leaves in view: the pin's tip, a placed friend.
RectTransform* SpotAt(World& world, Transform* anchor, float size) {
  // Draws nothing; it only marks out a square. The name "Spot" matters, because BuildFriendScreen
  // finds the marker's square by it.
  return ui::CreateRect(world, "Spot", anchor, RectDef::At(kCenter, {0, 0}, {size, size}));
}

// A panel that opens beside the point of its anchor and keeps the spot there in view.
Image* Panel(World& world, const std::string& name, Transform* anchor, glm::vec2 offset, glm::vec2 size,
             RectTransform* spot, FriendPanels& panels) {
  Image* panel = ui::CreateImage(world, name, anchor, RectDef::At(kCenter, offset, size), Color::White(),
                                 Sprite{style::kPanel});
  auto* place = panel->gameObject().AddComponent<StayOnScreen>();
  // The spot is optional: without one the panel has nothing of its own to avoid, and still gets
  // the parts added later through FriendPanels.
  if (spot) place->keepClearOf.push_back(spot);
  // Enters the panel in the shared list. KeepClearOf reaches only panels already listed, so they
  // must all be built before it is called.
  panels.panels.push_back(place);
  return panel;  // a raycast target: a click between its buttons does not reach the field
}

// The selector is made after the friend buttons, so that their prices are
// known (their first frame comes first) when it first tints them.
using SelectorSlot = std::shared_ptr<Ref<mbFriendSelector>>;

// The selector does not exist yet when a card is built. The click handler therefore keeps the
// shared slot and looks into it on the click, by which time BuildFriendScreen has filled it.
Button* FriendButton(Engine& engine, Transform* parent, eFriendID id, glm::vec2 at, const SelectorSlot& selector) {
  World& world = engine.world();
  const std::string kind(FriendIDName(id));
  Button* button = ui::CreateButton(world, "FriendButton_" + kind, parent, RectDef::At(kCenter, at, {160, 200}));
  Image* card = button->GetComponent<Image>();
  card->sprite = Sprite{kCard};
  Transform* t = &button->transform();
  Image* picture = Picture(world, "Picture", t, RectDef::At({0.5f, 1}, {0, -12}, {104, 104}),
                           FriendLookOf(id).sprite.c_str());
  picture->gameObject().AddComponent<FollowTint>()->source = card;
  const std::shared_ptr<const ParamFriend>& param = engine.Service<ParamFriendTable>().Get(id);
  ui::CreateText(world, "Name", t, RectDef::At({0.5f, 0}, {0, 48}, {150, 34}), param ? param->m_name : "?", 28,
                 style::kInk);
  Picture(world, "CostIcon", t, RectDef::At({0.5f, 0}, {-42, 12}, {34, 34}), style::kPeople);
  Text* price = ui::CreateText(world, "Price", t, RectDef::At({0.5f, 0}, {16, 12}, {90, 34}), "", 30,
                               style::kBrown, TextAlign::MiddleLeft);
  if (!param) {  // the kind's file did not load: nothing to buy
    // Returns before mbFriendInfo and the listener are added, so such a card keeps its place in
    // the row but has an empty price and no click action.
    button->SetInteractable(false);
    card->color = Color{0.5f, 0.5f, 0.5f, 1};
    return button;
  }
  // Carries the kind's parameters and id on the button's own object, which is what FriendClick is
  // handed. The price text was left empty above and is passed on here.
  auto* info = button->gameObject().AddComponent<mbFriendInfo>();
  info->m_paramFriend = param;
  info->m_id = id;
  info->m_viewCostText = price;
  Ref<GameObject> self = &button->gameObject();
  button->onClick.AddListener([selector, self] {
    if (mbFriendSelector* s = selector->Get()) s->FriendClick(self.Get());
  });
  return button;
}

// Left shown: the selector hides it on its first frame, after the buttons' first frame.
GameObject* BuildSelectUI(Engine& engine, Transform* parent, const SelectorSlot& selector, FriendPanels& panels) {
  World& world = engine.world();
  RectTransform* anchor = TapAnchor(world, "FriendSelectUI", parent);
  PinAt(world, anchor);
  // The panel's centre is 200 above the point and half its height is 145, so its lower edge is at
  // 55. The spot reaches up to 32, so where there is room the pin's tip is in view without moving
  // the panel.
  Image* panel = Panel(world, "Panel", anchor, {0, 200}, {1080, 290}, SpotAt(world, anchor, 64), panels);
  Transform* p = &panel->transform();
  ui::CreateText(world, "Caption", p, RectDef::At({0.5f, 1}, {0, -30}, {700, 40}), "どのなかまを呼ぶ？", 30,
                 style::kBrown);
  for (eFriendID id : kAllFriendIDs) {
    // Centres six cards: indices 0 to 5 lie around 2.5, so x runs from -430 to 430. A step of 172
    // leaves 12 between cards 160 wide. A different number of kinds needs another middle value and
    // panel width.
    const float x = (static_cast<float>(FriendIndex(id)) - 2.5f) * 172;
    FriendButton(engine, p, id, {x, -20}, selector);
  }
  return &anchor->gameObject();
}

// Where the chosen card was; it leaves the place marker's spot in view.
StayOnScreen* BuildOkUI(Engine& engine, Transform* parent, mbFriendSelector* selector, RectTransform* spot,
                        FriendPanels& panels) {
  World& world = engine.world();
  RectTransform* anchor = TapAnchor(world, "FriendOKUI", parent);
  Image* panel = Panel(world, "Panel", anchor, {0, 0}, {420, 150}, spot, panels);
  Transform* p = &panel->transform();
  // Unlike the friend cards, this panel is built after the selector, so a plain Ref to it is
  // enough.
  Ref<mbFriendSelector> to = selector;
  Button* ok = ui::CreateButton(world, "OKButton", p, RectDef::At(kCenter, {-100, 0}, {180, 100}), "OK", 44);
  style::Dress(*ok);
  ok->onClick.AddListener([to] {
    if (mbFriendSelector* s = to.Get()) s->PushOKUI();
  });
  Button* cancel =
      ui::CreateButton(world, "CancelButton", p, RectDef::At(kCenter, {100, 0}, {180, 100}), "やめる", 40);
  style::Dress(*cancel);
  cancel->GetComponent<Image>()->sprite = Sprite{style::kPanel};
  cancel->onClick.AddListener([to] {
    if (mbFriendSelector* s = to.Get()) s->OkCancel();
  });
  selector->m_okUI = &anchor->gameObject();
  // The back action is tied to the cancel button, so going back declines the placement and never
  // confirms it.
  AddBackAction(anchor->gameObject(), BackAction::kDialog, cancel);
  anchor->gameObject().SetActive(false);
  // The caller needs the panel and not the anchor, because the marker's rows must keep clear of
  // its rectangle.
  return panel->GetComponent<StayOnScreen>();
}

// The marker's rows, under the pin, else beside it or over it: where they can be read.
StayOnScreen* BuildRadiusAndMarker(Engine& engine, Transform* parent, mbFriendSelector* selector,
                                   FriendPanels& panels) {
  World& world = engine.world();
  // A sibling of the marker, not its child, so the range circle can be shown, placed and sized
  // apart from the pin.
  Image* circle = Picture(world, "FriendRadius", parent, RectDef::At(kCenter, {0, 0}, {100, 100}), kRange);
  selector->m_friendRad = &circle->gameObject();
  circle->gameObject().SetActive(false);

  RectTransform* anchor = TapAnchor(world, "FriendPlacePos", parent);
  Image* pin = PinAt(world, anchor);
  // Not used in this function: the OK panel, built later, is given this square to keep clear of.
  SpotAt(world, anchor, 64);
  constexpr glm::vec2 kBox{300, 104};
  constexpr float kGap = 13;
  // The first choice is under the pin: -(52 + 26) = -78 for the centre, so the top edge is at -26.
  // The pin ends at -13, which leaves the same gap of 13 as kGap.
  Image* box = ui::CreateImage(world, "Info", anchor, RectDef::At(kCenter, {0, -(kBox.y / 2 + 26)}, kBox), kShade,
                               Sprite{style::kPanel});
  box->raycastTarget = false;
  auto* place = box->gameObject().AddComponent<StayOnScreen>();
  // To the side: 40 + 13 + 150 = 203, half the pin, the gap and half the box.
  const float side = kPinSize.x / 2 + kGap + kBox.x / 2;
  // Above: 27 + 40 + 13 + 52 = 132. The box's lower edge is then at 80 and the pin's top at 67,
  // again 13 apart.
  const float over = kPinOffset.y + kPinSize.y / 2 + kGap + kBox.y / 2;
  // Right, left, then over the pin. The offsets are worked out from the sizes of pin and box, so
  // changing either keeps the gaps.
  place->alternatives = {{side, kPinOffset.y}, {-side, kPinOffset.y}, {0, over}};
  // The rows avoid the whole pin, while the OK panel avoids only the smaller spot at its tip.
  place->keepClearOf.push_back(RectOf(pin));
  panels.panels.push_back(place);
  Transform* b = &box->transform();
  // Lays out one line of icon, caption, value and unit, and returns the value's text so that the
  // selector can write to it. A value without a unit passes an empty string.
  auto row = [&](const char* name, float y, const char* icon, const char* caption, const char* unit) {
    Picture(world, std::string(name) + "Icon", b, RectDef::At({0, 0.5f}, {14, y}, {40, 40}), icon);
    ui::CreateText(world, std::string(name) + "Caption", b, RectDef::At({0, 0.5f}, {62, y}, {120, 40}), caption, 28,
                   Color::White(), TextAlign::MiddleLeft);
    Text* value = ui::CreateText(world, name, b, RectDef::At({1, 0.5f}, {-48, y}, {70, 44}), "0", 34,
                                 Color::Hex(0xFFD23A), TextAlign::MiddleRight);
    ui::CreateText(world, std::string(name) + "Unit", b, RectDef::At({1, 0.5f}, {-8, y}, {40, 40}), unit, 24,
                   Color::White(), TextAlign::MiddleLeft);
    return value;
  };
  selector->m_friendAtkVal = row("FriendAtkVal", 24, kPower, "こうげき", "");
  selector->m_friendRateVal = row("FriendRateVal", -24, kClock, "かんかく", "秒");
  selector->m_friendPlacePosGO = &anchor->gameObject();
  anchor->gameObject().SetActive(false);
  return place;
}

// Asks before a placed friend is sold: its name and the refund, yes or no.
// Over the whole screen, so that nothing else takes a tap meanwhile.
void BuildSellDialog(Engine& engine, Transform* parent, mbFriendEnhance* enhance) {
  // The parent is the friend UI's root and not the enhancement panel's anchor, so the dialog fills
  // the screen and does not travel with the tapped point. It is created hidden, and its message
  // stays empty until mbFriendEnhance fills it.
  World& world = engine.world();
  Image* sheet = ui::CreateImage(world, "SellDialog", parent, RectDef::Stretch(), kDim);
  Image* panel = ui::CreateImage(world, "Panel", &sheet->transform(), RectDef::At(kCenter, {0, 0}, {820, 360}),
                                 Color::White(), Sprite{style::kPanel});
  Transform* p = &panel->transform();
  enhance->m_sellDialogText = ui::CreateText(world, "Message", p, RectDef::At(kCenter, {0, 70}, {760, 110}), "", 48,
                                             style::kInk);
  Ref<mbFriendEnhance> to = enhance;
  Button* yes = ui::CreateButton(world, "SellYesButton", p, RectDef::At(kCenter, {-170, -80}, {280, 110}), "はい", 46);
  style::Dress(*yes);
  yes->onClick.AddListener([to] {
    if (mbFriendEnhance* e = to.Get()) e->DoSell();
  });
  Button* no = ui::CreateButton(world, "SellNoButton", p, RectDef::At(kCenter, {170, -80}, {280, 110}), "いいえ", 46);
  style::Dress(*no);
  no->GetComponent<Image>()->sprite = Sprite{style::kPanel};
  no->onClick.AddListener([to] {
    if (mbFriendEnhance* e = to.Get()) e->CancelSell();
  });
  // Going back answers "no", so a friend is sold only by pressing the other button.
  AddBackAction(sheet->gameObject(), BackAction::kDialog, no);
  enhance->m_sellDialog = &sheet->gameObject();
  sheet->gameObject().SetActive(false);
}

void BuildEnhanceUI(Engine& engine, Transform* parent, mbFriendSelector* selector, FriendPanels& panels) {
  World& world = engine.world();
  RectTransform* anchor = TapAnchor(world, "FriendEnhanceUI", parent);
  // The component sits on the anchor object that is hidden at the end of this function, so the
  // panel and its logic are switched on and off together.
  auto* enhance = anchor->gameObject().AddComponent<mbFriendEnhance>();
  enhance->m_enhanceStar = kEnhanceStarTemplate;
  enhance->m_enhanceSound = kEnhanceSoundTemplate;
  enhance->m_friendSelector = selector;
  // The tapped friend stays in view.
  Image* panel = Panel(world, "Panel", anchor, {0, 230}, {480, 370}, SpotAt(world, anchor, 110), panels);
  Transform* p = &panel->transform();
  ui::CreateText(world, "Title", p, RectDef::At({0.5f, 1}, {0, -40}, {440, 54}), "パワーアップ", 44,
                 style::kOrange);
  Picture(world, "PowerIcon", p, RectDef::At(kCenter, {-185, 66}, {52, 52}), kPower);
  enhance->m_beforeAtkPowerText =
      ui::CreateText(world, "BeforeAtkPower", p, RectDef::At(kCenter, {-90, 66}, {130, 70}), "0", 56, style::kInk);
  Picture(world, "Arrow", p, RectDef::At(kCenter, {20, 66}, {64, 48}), kArrow);
  enhance->m_afterAtkPowerText =
      ui::CreateText(world, "AfterAtkPower", p, RectDef::At(kCenter, {140, 66}, {150, 70}), "0", 60, style::kOrange);
  // The price on the left of its row, the sale on the right: the enhance button keeps the whole bottom.
  Picture(world, "CostIcon", p, RectDef::At(kCenter, {-185, -18}, {48, 48}), style::kPeople);
  enhance->m_needCostText = ui::CreateText(world, "NeedCost", p, RectDef::At(kCenter, {-65, -18}, {180, 56}), "0", 46,
                                           style::kBrown, TextAlign::MiddleLeft);
  Button* button =
      ui::CreateButton(world, "EnhanceButton", p, RectDef::At({0.5f, 0}, {0, 28}, {300, 100}), "強化する", 44);
  style::Dress(*button);
  // The button and its image are handed over separately, so the component can change either
  // without searching for it.
  enhance->m_btnDoEnhance = button;
  enhance->m_img_DoEnhance = button->GetComponent<Image>();
  Ref<mbFriendEnhance> to = enhance;
  button->onClick.AddListener([to] {
    if (mbFriendEnhance* e = to.Get()) e->DoEnhance();
  });
  // Plain, not orange: it takes the friend away.
  Button* sell = ui::CreateButton(world, "SellButton", p, RectDef::At(kCenter, {112, -14}, {190, 72}), "かえす", 32);
  style::Dress(*sell);
  sell->GetComponent<Image>()->sprite = Sprite{style::kPanel};
  enhance->m_btnSell = sell;
  // The label is the text that CreateButton made inside the button. Passing true includes inactive
  // objects in the search.
  enhance->m_sellText = sell->gameObject().GetComponentInChildren<Text>(true);
  if (Text* label = enhance->m_sellText.Get()) label->shrinkToFit = true;  // a refund of four digits and more
  sell->onClick.AddListener([to] {
    if (mbFriendEnhance* e = to.Get()) e->ShowSellDialog();
  });
  // Built after the panel and under the same parent, so the dialog is drawn over the panel that
  // opened it.
  BuildSellDialog(engine, parent, enhance);
  selector->m_frinedEnhanceUI = &anchor->gameObject();
  anchor->gameObject().SetActive(false);
}

// Six cells of icon and "count/limit". Dark enough under the digits that the
// white of a free kind and the red of a kind at its limit both read.
mbFriendCounter* BuildCountUI(Engine& engine, Transform* parent) {
  World& world = engine.world();
  constexpr float kCell = 134, kRim = 14;
  // The width follows the number of kinds: with six it is 2 * 14 + 134 * 6 = 832. The last cell
  // starts at 14 + 134 * 5 = 684 and ends at 818, leaving the same rim of 14 as on the left.
  Image* box = ui::CreateImage(world, "FriendCountUI", parent,
                               RectDef::At({0, 0}, {24, 18}, {2 * kRim + kCell * kFriendKindCount, 104}), kCountBar,
                               Sprite{style::kPanel});
  auto* counter = box->gameObject().AddComponent<mbFriendCounter>();
  for (eFriendID id : kAllFriendIDs) {
    const size_t i = FriendIndex(id);
    RectTransform* cell = ui::CreateRect(world, "Count_" + std::string(FriendIDName(id)), &box->transform(),
                                         RectDef::At({0, 0.5f}, {kRim + kCell * static_cast<float>(i), 0}, {kCell, 96}));
    Picture(world, "Icon", cell, RectDef::At({0, 0.5f}, {0, 0}, {60, 60}), FriendLookOf(id).sprite.c_str());
    // The three texts fill the cell without a gap after the icon: 58 + 36 = 94 for the slash, 94 +
    // 14 = 108 for the limit, 108 + 26 = 134, the cell's width. Widening one means shifting the
    // others.
    Text* now = ui::CreateText(world, "Now", cell, RectDef::At({0, 0.5f}, {58, 2}, {36, 64}), "0", 54,
                               Color::White(), TextAlign::MiddleRight);
    Text* slash = ui::CreateText(world, "Slash", cell, RectDef::At({0, 0.5f}, {94, -4}, {14, 44}), "/", 34,
                                 kCountSlash, TextAlign::MiddleCenter);
    slash->wrap = false;
    // The limit is read once from the counter and is the same for each kind.
    Text* max = ui::CreateText(world, "Max", cell, RectDef::At({0, 0.5f}, {108, -6}, {26, 44}),
                               std::to_string(counter->MaxCharaNum), 36, Color::White(), TextAlign::MiddleLeft);
    // Stored under FriendIndex, so the counter finds a kind's texts by the same index as its cell.
    counter->m_friendCountUI[i] = {now, max};
  }
  return counter;
}

mbFriendSpecialSkill* BuildSpecialSkills(Engine& engine, RectTransform* holder, mbFriendCounter* counter) {
  World& world = engine.world();
  // The component sits on the holder, which stays active, and not on the buttons, which start
  // hidden.
  auto* skills = holder->gameObject().AddComponent<mbFriendSpecialSkill>();
  skills->m_friendCounter = counter;
  const ParamFriendTable& table = engine.Service<ParamFriendTable>();
  Ref<mbFriendSpecialSkill> to = skills;
  // A column down the right edge, from below the pause button to above the
  // bottom, each button clear of the next.
  for (eFriendID id : kAllFriendIDs) {
    const size_t i = FriendIndex(id);
    // Steps of 136 leave 6 between buttons 130 high. The first is 268 above the middle of the
    // edge, the sixth at 268 - 680 = -412.
    Button* button = ui::CreateButton(world, "SpecialSkillButton_" + std::string(FriendIDName(id)), holder,
                                      RectDef::At({1, 0.5f}, {-96, 268 - 136.0f * static_cast<float>(i)}, {130, 130}));
    button->GetComponent<Image>()->sprite = Sprite{kSkillRing};
    Picture(world, "Picture", &button->transform(), RectDef::At(kCenter, {0, 6}, {84, 84}),
            FriendLookOf(id).sprite.c_str());
    Image* ribbon = ui::CreateImage(world, "Ribbon", &button->transform(), RectDef::At({0.5f, 0}, {0, 12}, {124, 36}),
                                    Color::Hex(0xE8503A), Sprite{style::kPanel});
    ribbon->raycastTarget = false;
    ui::CreateText(world, "Label", &ribbon->transform(), RectDef::Stretch(), "ひっさつ", 24, Color::White());
    auto* info = button->gameObject().AddComponent<mbFriendInfo>();
    info->m_paramFriend = table.Get(id);
    info->m_id = id;
    Ref<mbFriendInfo> own = info;
    // Passes the button's own info along, so one method serves all the kinds and learns from it
    // which one was pressed.
    button->onClick.AddListener([to, own] {
      if (mbFriendSpecialSkill* s = to.Get()) s->ShowSpecialSkillCutInUI(own.Get());
    });
    // The slot is the kind's FriendIndex. BuildFriendScreen later walks these slots to keep panels
    // off the buttons, hidden or not.
    skills->m_specialSkillElements[i].m_execBtn = button;
    button->gameObject().SetActive(false);
  }
  Image* description = ui::CreateImage(world, "SpecialSkillDescription", holder,
                                       RectDef::At({0.5f, 1}, {0, -150}, {1100, 110}), Color::White(),
                                       Sprite{style::kPanel});  // over the field: takes the taps on it
  skills->m_text_SS_discription = ui::CreateText(world, "Text", &description->transform(), RectDef::Stretch(16), "",
                                                 42, style::kOrange);
  skills->m_SS_descriptionRoot = &description->gameObject();
  description->gameObject().SetActive(false);
  // Comes last, when each slot already has its button and the description texts are in place.
  AuthorSpecialSkills(engine, *skills);
  return skills;
}

}  // namespace

// Call this before building the controls of the same canvas: later siblings lie on top and take
// their taps first, which leaves the touch area only what they let through. The marks layer is
// made after the area and so lies above it.
FieldLayer BuildFieldLayer(Engine& engine, Transform* canvasRoot) {
  // Seen by nobody, hit by every tap that no other part of the screen takes.
  Button* area = ui::CreateButton(engine.world(), "SelectFriend_Collision", canvasRoot, RectDef::Stretch());
  // A transition would tint the image on a press and could make the invisible area show.
  area->transition = Selectable::Transition::None;
  area->GetComponent<Image>()->color = Color{1, 1, 1, 0};
  RectTransform* marks = ui::CreateRect(engine.world(), "FieldMarks", canvasRoot, RectDef::Stretch());
  return {area, marks};
}

FriendPanels BuildFriendScreen(Engine& engine, Transform* canvasRoot, const FieldLayer& field,
                               mbBattleMainCanvasRoot& screen) {
  World& world = engine.world();
  FriendPanels panels;
  // Outside the selector's object: its recolouring is for the friend buttons only.
  // Made first, so that the panels opening at a tap are drawn over the skill buttons.
  RectTransform* skillHolder = ui::CreateRect(world, "SpecialSkills", canvasRoot, RectDef::Stretch());
  RectTransform* friendUI = ui::CreateRect(world, "FriendUI", canvasRoot, RectDef::Stretch());
  mbFriendCounter* counter = BuildCountUI(engine, friendUI);
  // Shared by the friend cards' handlers and this function; it stays empty until the selector is
  // added below.
  auto slot = std::make_shared<Ref<mbFriendSelector>>();
  GameObject* select = BuildSelectUI(engine, friendUI, slot, panels);
  auto* selector = friendUI->gameObject().AddComponent<mbFriendSelector>();
  *slot = selector;
  selector->m_selectFriend = select;
  selector->m_doNotFriendGene_UI = kDoNotFriendGeneTemplate;
  // Ends up as the smallest body radius among the kinds. Starting from a real kind avoids needing
  // a made-up upper bound.
  selector->m_friendBodyRadius = FriendLookOf(eFriendID::Friend001).bodyRadius();
  for (eFriendID id : kAllFriendIDs)
    selector->m_friendBodyRadius = std::min(selector->m_friendBodyRadius, FriendLookOf(id).bodyRadius());

  StayOnScreen* markerRows = BuildRadiusAndMarker(engine, field.marks, selector, panels);
  // Finds the square that BuildRadiusAndMarker made under the marker. The OK panel needs it, so
  // the marker has to be built first.
  auto* markerSpot = dynamic_cast<RectTransform*>(selector->m_friendPlacePosGO->transform().Find("Spot"));
  StayOnScreen* ok = BuildOkUI(engine, friendUI, selector, markerSpot, panels);
  // The avoidance runs both ways: the OK panel leaves the marker's spot free, and the marker's
  // rows leave the OK panel free. This half can only be added once that panel exists.
  markerRows->keepClearOf.push_back(RectOf(ok));
  BuildEnhanceUI(engine, friendUI, selector, panels);
  mbFriendSpecialSkill* skills = BuildSpecialSkills(engine, skillHolder, counter);
  // Back closes the select or enhancement panel as a tap beside it does.
  Ref<mbFriendSelector> closer = selector;
  // One action for both panels, the same call that the touch area makes further down.
  auto close = [closer] {
    if (mbFriendSelector* s = closer.Get()) s->ShowOrHideSelectFriendUI();
  };
  if (select) AddBackAction(*select, BackAction::kPanel, close);
  if (GameObject* enhance = selector->m_frinedEnhanceUI.Get()) AddBackAction(*enhance, BackAction::kPanel, close);
  // The counter and the skills refer to each other, so one link has to wait until both are built;
  // the other was set in BuildSpecialSkills.
  counter->m_friendSpecialSkill = skills;
  selector->m_friendCounter = counter;
  selector->m_friendSpecialSkill = skills;

  // From here on the panel list is complete, so the select panel, the marker's rows, the OK panel
  // and the enhancement panel all learn of the counters, skill buttons and description.
  panels.KeepClearOf(RectOf(counter));
  for (const cSpecialSkillElement& element : skills->m_specialSkillElements)
    if (Button* button = element.m_execBtn.Get()) panels.KeepClearOf(RectOf(button));
  if (GameObject* description = skills->m_SS_descriptionRoot.Get())
    panels.KeepClearOf(dynamic_cast<RectTransform*>(&description->transform()));

  Ref<mbFriendSelector> to = selector;
  field.touchArea->onClick.AddListener([to] {
    if (mbFriendSelector* s = to.Get()) s->ShowOrHideSelectFriendUI();
  });
  // Gives the battle screen the friend UI's root and the selector. The skill buttons hang on a
  // holder of their own and are not under that root.
  screen.m_selectFriendUI = &friendUI->gameObject();
  screen.m_friendSelector = selector;
  return panels;
}

// Const because the list itself does not change; the part is added to the panels it refers to.
// Panels that are gone are skipped, and one listed after the call does not learn of the part.
void FriendPanels::KeepClearOf(RectTransform* part) const {
  if (!part) return;
  for (const Ref<StayOnScreen>& panel : panels)
    if (StayOnScreen* p = panel.Get()) p->keepClearOf.push_back(part);
}

}  // namespace mamori

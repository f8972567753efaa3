/*
 * Turns taps on the battlefield into placed, enhanced or sold friends. m_friendUiStatus leads the
 * placement: a tap on free ground opens the friend list, a click on an affordable friend replaces
 * the list with the OK button, range circle and place marker, and OK or cancel returns to the
 * start. The tapped screen point and the clicked button are remembered between these steps, and
 * GenerateFriend reads both. A tap on a placed friend fills the enhancement panel instead, which
 * calls back into SellFriend for a sale. Placing and selling both keep the cost, the per-kind
 * counts and their display in step.
 */
#include "friends/mbFriendSelector.h"

#include <algorithm>
#include <vector>

#include <glm/geometric.hpp>

#include "battle/mbInGameManager.h"
#include "friends/DecimalText.h"
#include "friends/EnhanceRules.h"
#include "friends/mbFriendCounter.h"
#include "friends/mbFriendEnhance.h"
#include "friends/mbFriendInfo.h"
#include "friends/mbFriendSpecialSkill.h"
#include "game/eLayers.h"
#include "platform/core/Engine.h"
#include "platform/input/Pointer.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "presentation/EffectSounds.h"

namespace mamori {
namespace {

void SetActive(const Ref<GameObject>& go, bool active) {
  if (GameObject* g = go.Get()) g->SetActive(active);
}

// Null when the object is missing or its transform is not a RectTransform; ShowFriendRadUI tests
// for that before it sizes the circle.
RectTransform* RectOf(const Ref<GameObject>& go) {
  GameObject* g = go.Get();
  return g ? dynamic_cast<RectTransform*>(&g->transform()) : nullptr;
}

}  // namespace

void mbFriendSelector::Start() {
  SetActive(m_selectFriend, false);
  SetActive(m_okUI, false);
  SetActive(m_friendRad, false);
  SetActive(m_friendPlacePosGO, false);
  SetActive(m_frinedEnhanceUI, false);
  m_selectFriendRectT = RectOf(m_selectFriend);
  m_okRect = RectOf(m_okUI);
  m_friendRadRect = RectOf(m_friendRad);
  m_friendPlacePosRect = RectOf(m_friendPlacePosGO);
  Manager();
  m_friendUiStatus = eTouchStatus::FriendUI_Avaiable;
}

void mbFriendSelector::OnDisable() {
  if (gameObject().destroyPending()) return;  // the scene is going: so is everything of it
  HideFriendRadUI();
  HideFriendPlacePos();
}

// Found when first needed, too, so that the order of the first frames does not matter.
mbInGameManager* mbFriendSelector::Manager() {
  if (!m_inGameManager)
    if (GameObject* go = world().Find("InGameManager")) m_inGameManager = go->GetComponent<mbInGameManager>();
  return m_inGameManager.Get();
}

int mbFriendSelector::Cost() {
  mbInGameManager* manager = Manager();
  // Without a manager the cost counts as 0, so Refused turns down every friend with a price above
  // 0.
  return manager ? manager->Cost() : 0;
}

glm::vec3 mbFriendSelector::TapPoint() {
  const glm::vec2 p = engine().Service<Pointer>().position();
  return {p.x, p.y, 0};
}

void mbFriendSelector::ShowOrHideSelectFriendUI() {
  // With the list open this tap only closes it. While the OK button is up, HideSelectFriendUI
  // changes nothing, and OkCancel or PushOKUI has to end that step.
  if (m_friendUiStatus != eTouchStatus::FriendUI_Avaiable) {
    HideSelectFriendUI();
    return;
  }
  // The order matters: an open panel uses up the tap, then a friend under the finger does, and
  // only then is the ground tested. The last two tests also show their own panel or refusal
  // marker.
  if (Hide_FriendEnhanceUI()) return;
  if (IsFriendColider()) return;
  if (!IsGeneFriend()) return;
  GameObject* select = m_selectFriend.Get();
  if (select) {
    select->SetActive(true);
    tween::PunchScale(select->transform(), glm::vec3(1.1f), 0.5f);
  }
  Update_FriendUiColor();
  if (mbFriendCounter* counter = m_friendCounter.Get()) counter->ShowUI_CharaCount();
  // Kept in screen coordinates: the list, the range circle and the marker stand there, and
  // GenerateFriend turns it into a world position later.
  m_selectFriendGenePoint = TapPoint();
  if (select) select->transform().SetPosition(m_selectFriendGenePoint);
  m_friendUiStatus = eTouchStatus::FriendSelectUI_Avaiable;
}

void mbFriendSelector::HideSelectFriendUI() {
  // Leaves the OK step alone; resetting the status there would let a new tap open the list under
  // the OK button.
  if (m_friendUiStatus != eTouchStatus::FriendSelectUI_Avaiable) return;
  SetActive(m_selectFriend, false);
  m_friendUiStatus = eTouchStatus::FriendUI_Avaiable;
}

// True only if the panel was open and is now closed, which tells the caller that the tap is used
// up.
bool mbFriendSelector::Hide_FriendEnhanceUI() {
  GameObject* panel = m_frinedEnhanceUI.Get();
  if (!panel || !panel->activeSelf()) return false;
  panel->SetActive(false);
  return true;
}

bool mbFriendSelector::CastPlacementRay(RaycastHit& hit) {
  Camera* camera = Camera::main(engine());
  if (!camera) return false;
  const Ray ray = camera->ScreenPointToRay(engine().Service<Pointer>().position());
  // The inverted bit lets the ray meet every layer except IgnoreRaycast.
  return engine().Service<Physics>().Raycast(ray, hit, Physics::kInfinity,
                                             ~LayerBit(eLayers::IgnoreRaycast));
}

bool mbFriendSelector::IsFriendColider() {
  RaycastHit hit;
  // The hit is read only after the cast succeeded; otherwise there is no object in it.
  if (!CastPlacementRay(hit) || hit.gameObject()->layer() != LayerIndex(eLayers::FriendColider)) return false;
  mbFriendInfo* info = hit.gameObject()->GetComponent<mbFriendInfo>();
  // A fully enhanced friend opens the panel too: it can still be sold.
  if (info) {
    // Opened and filled within the same call, so the previous friend's figures are not left on the
    // panel.
    Show_FriendEnhanceUI();
    GetAndSet_FriendInfo(*info);
  } else {
    Show_DoNotFriendGeneUI();
  }
  return true;
}

bool mbFriendSelector::IsGeneFriend() {
  RaycastHit hit;
  // A ray that meets nothing does not forbid the place; only the DoNotFriendGene layer or a friend
  // too close does.
  const bool forbidden = CastPlacementRay(hit) && hit.gameObject()->layer() == LayerIndex(eLayers::DoNotFriendGene);
  if (forbidden || OverlapsPlacedFriend()) {
    engine().log().Info(kLogCannotPlace);
    Show_DoNotFriendGeneUI();
    return false;
  }
  engine().log().Info(kLogCanPlace);
  return true;
}

// Two friends half on top of each other hide each other from the finger.
bool mbFriendSelector::OverlapsPlacedFriend() {
  Camera* camera = Camera::main(engine());
  if (!camera) return false;
  const glm::vec3 at = camera->ScreenToWorldPoint(TapPoint());
  for (GameObject* placed : world().FindAllWithTag("Friend")) {
    // A friend sold in this frame is still found by its tag, but its place is already free.
    if (placed->destroyPending() || !placed->activeInHierarchy()) continue;
    Collider* body = placed->GetComponent<Collider>();
    if (!body || !body->isActiveAndEnabled()) continue;
    // The body's outline seen from above: a circle round its centre.
    const Bounds& b = body->bounds();
    const glm::vec2 centre{b.center().x, b.center().z};
    // Half the longer side plus the new friend's own radius. With a body of 1 by 0.8 and a radius
    // of 0.4 the reach is 0.9: a tap 0.8 away is refused, one 1.0 away is accepted. Height plays
    // no part.
    const float reach = 0.5f * std::max(b.size().x, b.size().z) + m_friendBodyRadius;
    if (glm::distance(centre, glm::vec2(at.x, at.z)) < reach) return true;
  }
  return false;
}

void mbFriendSelector::Show_DoNotFriendGeneUI() {
  // The battle screen's own canvas: the scene's first one may be an overlay on its way out.
  Canvas* canvas = gameObject().GetComponentInParent<Canvas>();
  if (!canvas) canvas = world().FindObjectOfType<Canvas>();
  GameObject* marker = engine().Instantiate(m_doNotFriendGene_UI, canvas ? &canvas->transform() : nullptr);
  if (!marker) return;
  marker->transform().SetPosition(TapPoint());
  marker->transform().SetLocalScale(glm::vec3(1));
  tween::PunchRotation(marker->transform(), {0, 0, 100}, 0.5f);
  // Removed after the same half second that the shake lasts.
  engine().Destroy(marker, 0.5f);
}

void mbFriendSelector::Show_FriendEnhanceUI() {
  GameObject* panel = m_frinedEnhanceUI.Get();
  if (!panel) return;
  panel->SetActive(true);
  panel->transform().SetPosition(TapPoint());
  panel->transform().SetLocalScale(glm::vec3(1));
}

void mbFriendSelector::GetAndSet_FriendInfo(mbFriendInfo& info) {
  GameObject* panel = m_frinedEnhanceUI.Get();
  mbFriendEnhance* enhance = panel ? panel->GetComponent<mbFriendEnhance>() : nullptr;
  if (!enhance) return;
  // Priced and raised without the attack-doubling skill's boost.
  enhance->AttackPower(info.UnboostedAtkPower());
  enhance->EnhanceCount(info.EnhanceCount());
  enhance->FriendInfo(&info);
  // The kind's basic price, not the sum paid so far; the panel derives the enhancement price from
  // it.
  enhance->DefaultCost(info.Cost());
  // Last, because it computes the labels and the button state from the values set above.
  enhance->UpdateUI();
}

bool mbFriendSelector::Refused(const mbFriendInfo& info) {
  mbFriendCounter* counter = m_friendCounter.Get();
  // A cost equal to the price is enough. With a limit of 5, the fifth friend of a kind is accepted
  // and the sixth refused; without a counter there is no limit.
  return Cost() < info.Cost() || (counter && !counter->CanGeneChara(info.ID()));
}

// Colours are set when the list opens and after a sale, not each frame, so FriendClick asks
// Refused again for itself.
void mbFriendSelector::Update_FriendUiColor() {
  std::vector<mbFriendInfo*> buttons;
  gameObject().GetComponentsInChildren(buttons, true);
  for (mbFriendInfo* info : buttons)
    if (Image* image = info->GetComponent<Image>())
      image->color = Refused(*info) ? Color{0.5f, 0.5f, 0.5f, 1} : Color{1, 1, 1, 1};
}

void mbFriendSelector::FriendClick(GameObject* button) {
  m_nowActiveFriendUI = button;
  if (!button) return;
  mbFriendInfo* info = button->GetComponent<mbFriendInfo>();
  m_friendInfo = info;
  if (!info) return;
  if (Refused(*info)) {
    engine().log().Info(kLogNotEnough);
    // The list stays open and the status unchanged, so another friend can be chosen.
    return;
  }
  ShowOKUI();
  ShowFriendRadUI();
  ShowFriendPlacePos();
  m_friendUiStatus = eTouchStatus::FriendOKUI_Avaiable;
  // Hidden directly, since HideSelectFriendUI acts only in the list's own status, which has just
  // been left.
  SetActive(m_selectFriend, false);
}

void mbFriendSelector::ShowOKUI() {
  GameObject* ok = m_okUI.Get();
  GameObject* button = m_nowActiveFriendUI.Get();
  if (!ok) return;
  ok->SetActive(true);
  if (button) ok->transform().SetPosition(button->transform().position());
}

void mbFriendSelector::ShowFriendRadUI() {
  GameObject* circle = m_friendRad.Get();
  mbFriendInfo* info = m_friendInfo.Get();
  if (!circle || !info) return;
  circle->SetActive(true);
  if (GameObject* select = m_selectFriend.Get()) circle->transform().SetPosition(select->transform().position());
  // At scale 1 the circle spans a radius of one world unit as the main camera shows it.
  RectTransform* rect = m_friendRadRect.Get();
  Camera* camera = Camera::main(engine());
  const Canvas* canvas = gameObject().GetComponentInParent<Canvas>();
  if (rect && camera && canvas && canvas->scaleFactor() > 0) {
    // Screen pixels divided by the canvas scale give canvas units. At 100 pixels per world unit
    // and a scale factor of 2 the diameter is 100, which covers 200 pixels or two world units; an
    // attack radius of 3 then scales it to six.
    const float diameter = 2 * camera->projection().pixelsPerUnit / canvas->scaleFactor();
    rect->SetSizeDelta({diameter, diameter});
  }
  circle->transform().SetLocalScale(glm::vec3(1) * info->AtkRadius());
}

void mbFriendSelector::ShowFriendPlacePos() {
  GameObject* marker = m_friendPlacePosGO.Get();
  mbFriendInfo* info = m_friendInfo.Get();
  if (!marker || !info) return;
  marker->SetActive(true);
  if (GameObject* select = m_selectFriend.Get()) marker->transform().SetPosition(select->transform().position());
  if (Text* t = m_friendAtkVal.Get()) t->text = ShortestDecimal(info->AtkPower());
  if (Text* t = m_friendRateVal.Get()) t->text = ShortestDecimal(info->AtkRate());
}

void mbFriendSelector::HideFriendRadUI() { SetActive(m_friendRad, false); }
void mbFriendSelector::HideFriendPlacePos() { SetActive(m_friendPlacePosGO, false); }

void mbFriendSelector::HideOKUI() {
  SetActive(m_okUI, false);
  HideFriendRadUI();
  HideFriendPlacePos();
  m_friendUiStatus = eTouchStatus::FriendUI_Avaiable;
}

void mbFriendSelector::PushOKUI() {
  // Closes the step first; the clicked button and the tapped point survive this, and
  // GenerateFriend needs both.
  HideOKUI();
  GenerateFriend();
}

void mbFriendSelector::OkCancel() {
  if (m_friendUiStatus == eTouchStatus::FriendOKUI_Avaiable) HideOKUI();
}

// Relies on FriendClick having tested cost and limit; neither is compared again here.
void mbFriendSelector::GenerateFriend() {
  GameObject* button = m_nowActiveFriendUI.Get();
  mbFriendInfo* info = button ? button->GetComponent<mbFriendInfo>() : nullptr;
  if (!info) return;
  m_friendInfo = info;
  if (mbInGameManager* manager = Manager()) manager->DecrementCost(info->Cost());
  glm::vec3 at = m_selectFriendGenePoint;
  if (Camera* camera = Camera::main(engine())) at = camera->ScreenToWorldPoint(m_selectFriendGenePoint);
  // Only x and z come from the tap; y is 0, so that friends stand at one height.
  GameObject* placed = engine().Instantiate(info->FriendPrefab(), glm::vec3(at.x, 0, at.z));
  // Recorded on the placed friend's own copy, which Start does not reset. The price comes from the
  // button because the new friend's Start may not have filled its own yet.
  if (mbFriendInfo* placedInfo = placed ? placed->GetComponent<mbFriendInfo>() : nullptr)
    placedInfo->AddPaidCost(info->Cost());
  PlayEffect(engine(), sfx::kPlace, 0.7f);
  if (mbFriendCounter* counter = m_friendCounter.Get()) {
    counter->IncrementCharaCount(info->ID());
    // The count UI is always on screen: it shows the new count (red at the limit) at once.
    counter->ShowUI_CharaCount();
  }
  // After the count has gone up, since reaching the limit is what makes a kind's special skill
  // available.
  Update_ShowSpecialSkill();
}

int mbFriendSelector::SellFriend(mbFriendInfo& placed) {
  GameObject& root = placed.gameObject();
  if (root.destroyPending()) return 0;  // sold already
  // Refund and kind are taken before the friend is destroyed.
  const int refund = SellRefund(placed.PaidCost());
  const eFriendID kind = placed.ID();
  world().Destroy(&root);
  if (mbInGameManager* manager = Manager()) manager->IncrementCost(refund);
  if (mbFriendCounter* counter = m_friendCounter.Get()) {
    counter->DecrementCharaCount(kind);
    counter->ShowUI_CharaCount();
  }
  // The refund and the freed place may make friends available that were grey before.
  Update_FriendUiColor();
  return refund;
}

void mbFriendSelector::Update_ShowSpecialSkill() {
  mbFriendSpecialSkill* skills = m_friendSpecialSkill.Get();
  if (!skills) return;
  std::vector<mbFriendInfo*> buttons;
  gameObject().GetComponentsInChildren(buttons, true);
  // Asks once for each friend info found below this object, whichever kind was just placed.
  for (mbFriendInfo* info : buttons) skills->ShowSpecialSkillBtn(info->ID());
}

}  // namespace mamori

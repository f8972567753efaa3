/*
 * Works out the price and result of one more enhancement of a placed friend, applies it, and
 * confirms a sale before passing it on. The placement writes power, count, friend and base cost
 * into the panel, then calls UpdateUI, which stores the next power, the price and the refund.
 * DoEnhance and the sell dialog use those stored results rather than computing them again. The
 * friend is held by a Ref that may be empty, so the actions check it first.
 */
#include "friends/mbFriendEnhance.h"

#include "battle/mbInGameManager.h"
#include "friends/DecimalText.h"
#include "friends/EnhanceRules.h"
#include "friends/mbFriendInfo.h"
#include "friends/mbFriendSelector.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/render/TextMesh.h"
#include "platform/tween/Tween.h"

namespace mamori {

mbFriendInfo* mbFriendEnhance::FriendInfo() const { return m_friendInfo.Get(); }
void mbFriendEnhance::FriendInfo(mbFriendInfo* info) { m_friendInfo = info; }

void mbFriendEnhance::Start() {
  if (Button* button = m_btnDoEnhance.Get()) m_img_DoEnhance = button->GetComponent<Image>();
  Manager();
}

mbInGameManager* mbFriendEnhance::Manager() {
  // Searched for on each call until it is found; from then on the Ref answers.
  if (!m_inGameManager)
    if (GameObject* go = world().Find("InGameManager")) m_inGameManager = go->GetComponent<mbInGameManager>();
  return m_inGameManager.Get();
}

void mbFriendEnhance::UpdateUI() {
  // Has to run first: the labels below show the power and price it stores.
  Calculation_AfterAtk_And_Cost();
  if (Text* t = m_needCostText.Get()) t->text = FullyEnhanced() ? "-" : std::to_string(m_needCost);
  if (Text* t = m_beforeAtkPowerText.Get()) t->text = ShortestDecimal(m_attackPower);
  if (Text* t = m_afterAtkPowerText.Get()) t->text = FullyEnhanced() ? kFullText : ShortestDecimal(m_afterAtkPower);
  const mbFriendInfo* info = m_friendInfo.Get();
  m_sellRefund = SellRefund(info ? info->PaidCost() : 0);
  if (Text* t = m_sellText.Get()) t->text = kSellLabel + std::to_string(m_sellRefund);
  // A confirmation still open would name the friend and refund the panel held before.
  CancelSell();
  // Right from the opening, not only from the next frame on.
  UpdateDoEnhanceBtn();
}

void mbFriendEnhance::Calculation_AfterAtk_And_Cost() {
  m_afterAtkPower = EnhancedAtkPower(m_attackPower);
  m_needCost = EnhancePrice(m_attackPower, m_enhanceCount, m_defaultCost);
}

void mbFriendEnhance::UpdateDoEnhanceBtn() {
  mbInGameManager* manager = Manager();
  if (!manager) return;
  m_nowCost = manager->Cost();
  const bool affordable = !FullyEnhanced() && m_nowCost >= m_needCost;
  if (Button* button = m_btnDoEnhance.Get()) button->SetInteractable(affordable);
  Image* image = m_img_DoEnhance.Get();
  // UpdateUI comes here in the same call that opens the panel, possibly before Start has taken the
  // image.
  if (!image)
    if (Button* button = m_btnDoEnhance.Get()) image = button->GetComponent<Image>();
  if (image) image->color = affordable ? Color{1, 1, 1, 1} : Color{0.5f, 0.5f, 0.5f, 1};
}

void mbFriendEnhance::DoEnhance() {
  mbFriendInfo* info = m_friendInfo.Get();
  if (!info || FullyEnhanced()) return;  // the friend is gone, or has no enhancement left
  // Without the attack-doubling skill's boost, so that the skill's end keeps what was paid for.
  info->UnboostedAtkPower(m_afterAtkPower);
  // Raised before AddEnhanceStar, which picks its label from the new count.
  info->EnhanceCount(info->EnhanceCount() + 1);
  if (mbInGameManager* manager = Manager()) manager->DecrementCost(m_needCost);
  // Selling returns half of this sum: placed for 100 and enhanced for 60, a friend has 160 paid
  // and gives back 80.
  info->AddPaidCost(m_needCost);
  AddEnhanceStar(*info);
  gameObject().SetActive(false);
  PlayEnhanceSound();
}

// Tests the panel's copy, refreshed whenever the placement fills the panel. The count starts at 1,
// so five enhancements make it 6.
bool mbFriendEnhance::FullyEnhanced() const { return m_enhanceCount > mbFriendSelector::MAX_ENHANCE_COUNT; }

void mbFriendEnhance::OnDisable() {
  if (!gameObject().destroyPending()) CancelSell();
}

void mbFriendEnhance::ShowSellDialog() {
  const mbFriendInfo* info = m_friendInfo.Get();
  GameObject* dialog = m_sellDialog.Get();
  if (!info || !dialog) return;
  if (Text* t = m_sellDialogText.Get())
    t->text = info->Name() + kSellQuestion + std::to_string(m_sellRefund) + kSellUnit;
  dialog->SetActive(true);
}

void mbFriendEnhance::DoSell() {
  CancelSell();
  gameObject().SetActive(false);
  mbFriendInfo* info = m_friendInfo.Get();
  mbFriendSelector* selector = m_friendSelector.Get();
  if (info && selector) selector->SellFriend(*info);
  // The sold object lives on until the frame ends; with the Ref emptied, DoEnhance and
  // ShowSellDialog return at once.
  m_friendInfo = nullptr;
}

void mbFriendEnhance::CancelSell() {
  if (GameObject* dialog = m_sellDialog.Get()) dialog->SetActive(false);
}

void mbFriendEnhance::AddEnhanceStar(mbFriendInfo& info) {
  Transform& root = info.transform();
  for (Transform* child : root.children())
    if (child->gameObject().name() == EXIST_STAR_OBJ_NAME && !child->gameObject().destroyPending()) {
      world().Destroy(&child->gameObject());
      break;
    }
  GameObject* star = engine().Instantiate(m_enhanceStar, &root);
  if (!star) return;
  star->transform().SetLocalPosition({0, 0.06f, -0.5f});
  star->transform().SetLocalEulerAngles({90, 0, 0});
  // The first enhancement raises the count to 2 and gives index 0, one star; the fifth gives 6 and
  // index 4, "MAX". Outside that range the template's own text stays.
  const int index = info.EnhanceCount() - 2;
  if (index < 0 || index >= static_cast<int>(STAR_STRINGS.size())) return;
  std::vector<TextMesh*> labels;
  star->GetComponentsInChildren(labels, true);
  for (TextMesh* label : labels) label->text = STAR_STRINGS[static_cast<size_t>(index)];
}

// The clip plays in real time, also while game time is held (a guided step,
// a cut-in), and the panel is hidden by now: the sound object times itself.
void mbFriendEnhance::PlayEnhanceSound() {
  GameObject* sound = engine().Instantiate(m_enhanceSound);
  if (!sound) return;
  const AudioSource* source = sound->GetComponentInChildren<AudioSource>(true);
  const float length = source && source->clip ? source->clip->length() : 0;
  Engine& e = engine();
  Ref<GameObject> played = sound;
  // The tween changes nothing and serves only as a timer for the clip's length. The Ref lets the
  // end find the object already gone.
  tween::Value(*sound, 0, 1, length, [](float) {}).RealTime().OnComplete([&e, played] {
    if (GameObject* go = played.Get()) e.Destroy(go);
  });
}

}  // namespace mamori

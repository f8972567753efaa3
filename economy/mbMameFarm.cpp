#include "economy/mbMameFarm.h"

#include <cmath>

#include "economy/FarmRules.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "presentation/EffectSounds.h"
#include "progress/MamePurse.h"
#include "progress/save.h"

namespace mamori {
namespace {

constexpr Color kOff{0.5f, 0.5f, 0.5f, 1};
constexpr Color kOn{1, 1, 1, 1};

void SetActive(const Ref<GameObject>& go, bool active) {
  if (GameObject* g = go.Get()) g->SetActive(active);
}

void SetText(const Ref<Text>& label, const std::string& text) {
  if (Text* t = label.Get()) t->text = text;
}

}  // namespace

DateTime mbMameFarm::Now() { return engine().clock().UtcNow(); }

void mbMameFarm::Start() {
  // A growing flag without a planting time (a damaged save) reads the time as
  // now on every frame and would never ripen: it is stored once, so the crop
  // needs the full growing time from here.
  if (save::MameFarmIsCultivation() && save::Get_MameFarmStartTime() == Now()) save::Save_MameFarmStartTime();
  UpdateAllUI();
}

void mbMameFarm::Update() { Counter_30_MIN(); }

bool mbMameFarm::CanPlant() const {
  return !save::MameFarmIsCultivation() && save::Load_MameNum() >= NEED_MAME_NUM;
}

void mbMameFarm::UpdateAllUI() {
  SetText(m_text_nowMame, std::to_string(save::Load_MameNum()));
  const bool on = CanPlant();
  if (Button* button = m_showMameDialog.Get()) {
    button->SetInteractable(on);
    if (Image* image = button->GetComponent<Image>()) image->color = on ? kOn : kOff;
  }
  const bool growing = save::MameFarmIsCultivation();
  SetActive(m_saibaichuuBG, growing);
  SetActive(m_saibaimachiBG, !growing);
  SetText(m_text_farmInfo, growing ? "栽培中！" : "畑が空いてる！");
}

bool mbMameFarm::StartCounter() {
  if (!CanPlant()) return false;
  // The planting time first (harmless while the field is empty), then the
  // beans and the flag in one flush: a crash in between neither loses the
  // beans nor grows a crop on an old planting time.
  save::Save_MameFarmStartTime();
  save::IncrementMame(-NEED_MAME_NUM);
  save::MameFarmIsCultivation(true);
  UpdateAllUI();
  return true;
}

void mbMameFarm::Counter_30_MIN() {
  if (!save::MameFarmIsCultivation()) {
    UpdateMameGraphic(false, 0);
    return;
  }
  const double elapsed = DateTime::SecondsBetween(save::Get_MameFarmStartTime(), Now());
  const double remaining = NEED_MAME_TIME_SEC - elapsed;
  SetText(m_text_remainingTime, RemainingTimeText(remaining));
  if (elapsed >= NEED_MAME_TIME_SEC) {
    BeanComplete();
    UpdateAllUI();
    UpdateMameGraphic(false, 0);  // the field is empty again
    return;
  }
  UpdateMameGraphic(true, remaining);
}

void mbMameFarm::BeanComplete() {
  SetActive(m_complete, true);
  const int n = HarvestAmount(engine().random().Range(1.2f, 2.2f));
  // The beans first, unflushed; the end of growing then flushes both at once,
  // so a crash cannot end the crop without its harvest. At the count's limit
  // the notice shows what fitted and says the count is full.
  const MamePayment pay = PayMame(n);
  PlayEffect(engine(), sfx::kHarvest);
  SetText(m_text_completeGetMame, std::to_string(pay.paid));
  SetActive(m_purseFullNotice, pay.full);
  save::MameFarmIsCultivation(false);
}

void mbMameFarm::UpdateMameGraphic(bool _isCultivation, double _remainingSeconds) {
  // Bounded first: a clock set years away must not overflow the whole seconds.
  const double s = std::trunc(std::fmax(-1e6, std::fmin(1e6, _remainingSeconds)));
  const int shown = _isCultivation ? MameGraphicCount(static_cast<int>(s)) : 0;
  for (size_t i = 0; i < m_mameImgs.size(); ++i) SetActive(m_mameImgs[i], static_cast<int>(i) < shown);
}

}  // namespace mamori

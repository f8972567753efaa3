/*
 * Draws a bean multiplier, offers a rewarded ad and pays the bonus once. ReceiveGetMame has to
 * come before Start, which writes the received count into its label; GiveMame later reads that
 * count and the drawn multiplier again. m_paid ends both the offer and the payout after the first
 * payment.
 */
#include "economy/mbMameBonus.h"

#include <string>

#include "economy/GoogleAds.h"
#include "platform/core/Engine.h"
#include "presentation/EffectSounds.h"
#include "progress/MamePurse.h"
#include "progress/save.h"

namespace mamori {

void mbMameBonus::Start() {
  if (GameObject* group = m_giveMameUIGroup.Get()) group->SetActive(false);
  if (GameObject* notice = m_notReadyNotice.Get()) notice->SetActive(false);
  if (GameObject* notice = m_purseFullNotice.Get()) notice->SetActive(false);
  // The integer Range leaves out its upper end, so the + 1 lets 9 be drawn as well as 5.
  m_nowBairitsu = engine().random().Range(kMinBairitsu, kMaxBairitsu + 1);
  for (const Ref<Text>& label : m_text_bairitsu)
    if (Text* t = label.Get()) t->text = std::to_string(m_nowBairitsu);
  if (Text* t = m_nowMameNum.Get()) t->text = std::to_string(m_receiveGetMame);
}

void mbMameBonus::ShowRewardedAd() {
  if (m_paid) return;
  GoogleAds* ads = GoogleAds::Instance(engine());
  if (!ads) {
    engine().log().Error("GoogleAdsis nothing");
    return;
  }
  if (ads->isShowing()) return;  // the press came while the ad is up
  const bool shown = ads->UserChoseToWatchAd();
  if (GameObject* notice = m_notReadyNotice.Get()) notice->SetActive(!shown);
}

void mbMameBonus::GiveMame() {
  if (m_paid) return;
  // Set before anything is paid, so a repeated reward call returns above and adds nothing.
  m_paid = true;
  // At the count's limit only what fits is paid, and the result says so.
  const MamePayment pay = PayMame(MameBonusExtra(m_receiveGetMame, m_nowBairitsu));
  save::Flush();
  if (GameObject* offer = m_showAdsUI.Get()) offer->SetActive(false);
  if (GameObject* group = m_giveMameUIGroup.Get()) group->SetActive(true);
  PlayEffect(engine(), sfx::kBeansGained);
  // With 120 beans and a multiplier of 7, the extra is 720 and the label shows 840 if all of it
  // fits. The sum is 64-bit so that it cannot overflow int.
  if (Text* t = m_giveMameNum.Get()) t->text = std::to_string(int64_t{pay.paid} + m_receiveGetMame);
  if (GameObject* notice = m_purseFullNotice.Get()) notice->SetActive(pay.full);
  engine().log().Info("報酬を受け取りました！");
}

}  // namespace mamori

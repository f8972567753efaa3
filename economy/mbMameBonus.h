#pragma once
// The bean bonus screen's root: draws a multiplier, offers to multiply the
// battle's beans for watching a rewarded ad, and pays out when GoogleAds
// hands it the reward. Made by the battle controller after an S clear.
#include <cstdint>
#include <vector>

#include "battle/BattleSeams.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/ui/Text.h"

namespace mamori {

class mbMameBonus : public BeanBonusScreen {
 public:
  static constexpr int kMinBairitsu = 5;
  static constexpr int kMaxBairitsu = 9;

  Ref<GameObject> m_showAdsUI;
  Ref<Text> m_nowMameNum;
  Ref<GameObject> m_giveMameUIGroup;
  Ref<Text> m_giveMameNum;
  int m_receiveGetMame = 0;
  int m_nowBairitsu = kMinBairitsu;
  std::vector<Ref<Text>> m_text_bairitsu;
  // Shown when the offer's button finds no ad ready yet.
  Ref<GameObject> m_notReadyNotice;
  // In the result: the bean count reached its limit, not all of the bonus fitted.
  Ref<GameObject> m_purseFullNotice;

  void ReceiveGetMame(int beans) override { m_receiveGetMame = beans; }
  void Start() override;

  // The offer's button.
  void ShowRewardedAd();
  // Pays out once: the battle's beans become m_receiveGetMame × m_nowBairitsu.
  void GiveMame();
  bool paid() const { return m_paid; }

 private:
  bool m_paid = false;
};

// What the payout adds to the beans already banked by the clear; wider than
// the count, which a large battle times 9 can pass.
constexpr int64_t MameBonusExtra(int receivedBeans, int bairitsu) {
  return int64_t{receivedBeans} * (bairitsu - 1);
}

}  // namespace mamori

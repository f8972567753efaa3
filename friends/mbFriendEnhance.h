#pragma once
// The enhancement panel of the battle screen: shows a placed friend's power
// now and after one more enhancement and its price, keeps the enhance button
// usable only while the cost covers the price, and enhances (power, count,
// payment, star label, sound). It also offers to sell the friend for half
// of what it cost, after a confirmation. The friend placement opens it and
// fills it.
#include <array>
#include <string>

#include "game/mbCustomMB.h"
#include "platform/core/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace mamori {

class mbFriendInfo;
class mbFriendSelector;
class mbInGameManager;

class mbFriendEnhance : public mbCustomMB {
 public:
  // Written by the friend placement when the panel opens.
  float AttackPower() const { return m_attackPower; }
  void AttackPower(float value) { m_attackPower = value; }
  int EnhanceCount() const { return m_enhanceCount; }
  void EnhanceCount(int value) { m_enhanceCount = value; }
  // Five enhancements made: the panel only offers the sale.
  bool FullyEnhanced() const;
  int DefaultCost() const { return m_defaultCost; }
  void DefaultCost(int value) { m_defaultCost = value; }
  mbFriendInfo* FriendInfo() const;
  void FriendInfo(mbFriendInfo* info);

  Ref<Text> m_beforeAtkPowerText;
  Ref<Text> m_afterAtkPowerText;
  Ref<Text> m_needCostText;
  Ref<Button> m_btnDoEnhance;
  Ref<Image> m_img_DoEnhance;  // the enhance button's image, taken on the first frame
  float m_afterAtkPower = 0;
  int m_needCost = 0;
  Ref<mbInGameManager> m_inGameManager;
  int m_nowCost = 0;
  std::string m_enhanceStar;   // template path: an object with 3D text labels
  std::string m_enhanceSound;  // template path: an object whose audio source plays when made
  // Selling: the button that says the refund, the confirmation with its
  // message, and the placement that takes the friend away.
  Ref<Button> m_btnSell;
  Ref<Text> m_sellText;
  Ref<GameObject> m_sellDialog;
  Ref<Text> m_sellDialogText;
  Ref<mbFriendSelector> m_friendSelector;
  int m_sellRefund = 0;

  static constexpr const char* EXIST_STAR_OBJ_NAME = "EnhanceStar(Clone)";
  static constexpr std::array<const char*, 5> STAR_STRINGS{"★", "★★", "★★★", "★★★★", "MAX"};

  static constexpr const char* kSellLabel = "かえす +";
  static constexpr const char* kSellQuestion = "をかえす？ +";
  static constexpr const char* kSellUnit = "人脈";
  // After the power, for a friend with no enhancement left.
  static constexpr const char* kFullText = "MAX";

  void Start() override;
  void Update() override { UpdateDoEnhanceBtn(); }
  // The confirmation goes with the panel.
  void OnDisable() override;

  // Computes the new power and the price and writes the three labels.
  void UpdateUI();
  // The enhance button's action.
  void DoEnhance();
  // The sell button: asks first.
  void ShowSellDialog();
  // The confirmation's yes: the friend goes and half its cost comes back.
  void DoSell();
  // The confirmation's no: nothing changes.
  void CancelSell();

 private:
  void Calculation_AfterAtk_And_Cost();
  void UpdateDoEnhanceBtn();
  void AddEnhanceStar(mbFriendInfo& info);
  void PlayEnhanceSound();
  mbInGameManager* Manager();

  float m_attackPower = 0;
  int m_enhanceCount = 1;
  int m_defaultCost = 0;
  Ref<mbFriendInfo> m_friendInfo;
};

}  // namespace mamori

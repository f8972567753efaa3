#pragma once
// The bean farm: plant 500 beans, and once 900 seconds have passed on the
// UTC clock (also while the game was closed) harvest 600 to 1100 on the
// first frame the farm is open. The state lives in the save data. On the farm screen.
#include <vector>

#include "platform/core/DateTime.h"
#include "platform/core/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "game/mbCustomMB.h"

namespace mamori {

class mbMameFarm : public mbCustomMB {
 public:
  Ref<Text> m_text_nowMame;
  Ref<Button> m_showMameDialog;  // opens the planting dialog; with an Image
  Ref<GameObject> m_saibaimachiBG;  // the empty field
  Ref<GameObject> m_saibaichuuBG;   // the growing crop
  Ref<GameObject> m_complete;       // the harvest notice
  Ref<Text> m_text_completeGetMame;
  Ref<Text> m_text_remainingTime;
  const int NEED_MAME_NUM = 500;
  const int NEED_MAME_TIME_SEC = 900;
  std::vector<Ref<GameObject>> m_mameImgs;  // six, shown from the first on
  Ref<Text> m_text_farmInfo;
  // In the harvest notice: the bean count reached its limit, not all of the crop fitted.
  Ref<GameObject> m_purseFullNotice;

  void Start() override;
  void Update() override;

  // Plants: refused (false) while a crop grows or when the beans do not cover
  // the price, so a second press of the confirm control does nothing.
  bool StartCounter();

  // Whether planting is possible now: what the dialog button shows.
  bool CanPlant() const;

 private:
  void UpdateAllUI();
  void Counter_30_MIN();
  void BeanComplete();
  void UpdateMameGraphic(bool _isCultivation, double _remainingSeconds);
  DateTime Now();
};

}  // namespace mamori

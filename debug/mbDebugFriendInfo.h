#pragma once
// A debug panel that sets one friend kind's level (the panel's object is
// named after the kind, "Friend001") or, as a bean panel, the bean count.
// A plain component; the panel's buttons call its operations.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace mamori {

class Text;

class mbDebugFriendInfo : public Component {
 public:
  Ref<Text> m_charaNameText;  // may be empty
  Ref<Text> m_currentLvText;  // may be empty
  int m_currentLv = 1;
  static constexpr int m_minLv = 1;
  static constexpr int m_maxLv = 99;
  Ref<Text> m_mameNumText;  // required on a bean panel
  bool m_isMame = false;

  void Start() override;

  // Each stores the level under the panel's name at once; the first two
  // refuse to pass 99 and 1.
  void IncrementLv();
  void DecrementLv();
  void SetMaxLv();
  void SetMinLv();
  // 1000 beans more or less; spending more than is stored changes nothing.
  void IncrementMame();
  void DecrementMame();

 private:
  void StoreLv(int lv);
  void ShowMame();
};

}  // namespace mamori

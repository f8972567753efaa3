#pragma once
// The special skills of one battle: a kind's button shows once the kind is at
// its placement limit; a tap freezes the game for the cut-in, then gives back
// the speed, shows the description and applies the skill. One per battle screen.
#include <array>

#include "friends/cSpecialSkillElement.h"
#include "friends/eFriendID.h"
#include "game/mbCustomMB.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"

namespace mamori {

class mbFriendCounter;
class mbFriendInfo;

class mbFriendSpecialSkill : public mbCustomMB {
 public:
  std::array<cSpecialSkillElement, kFriendKindCount> m_specialSkillElements;  // authored, by kind
  Ref<mbFriendCounter> m_friendCounter;
  float m_cutInDestroyTime = 1.0f;  // real seconds the game stays frozen for the cut-in
  Ref<GameObject> m_SS_descriptionRoot;
  Ref<Text> m_text_SS_discription;
  bool m_play_specialSkill = false;  // true during a cut-in

  void Start() override;

  // Shows the kind's button when the kind is at its limit, its skill unused and the button still there.
  void ShowSpecialSkillBtn(eFriendID id);
  // A skill button's click, with an mbFriendInfo of its kind on or above the button.
  void ShowSpecialSkillCutInUI(mbFriendInfo* info);
};

}  // namespace mamori

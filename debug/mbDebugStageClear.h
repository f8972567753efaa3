#pragma once
// A debug panel that sets one stage's clear flag, unlock flag and best rank
// (its object is named after the stage's scene, "Stage_01"). Finds its
// toggles "Toggle_Clear" and "Toggle_UnLock" and its rank drop-down (option
// index = rank value, S to D) in its hierarchy and shows what is stored.
#include "game/mbCustomMB.h"
#include "platform/core/Ref.h"

namespace mamori {

class Dropdown;
class Text;
class Toggle;

class mbDebugStageClear : public mbCustomMB {
 public:
  Ref<Toggle> m_clearToggle;
  Ref<Toggle> m_unLockToggle;
  Ref<Dropdown> m_rankDropD;
  Ref<Text> m_stageName;

  void Start() override;

  // Each writes its control's state for the panel's stage at once.
  void SetClearFlag();
  void SetUnLockFlag();
  void SetClearRank();
};

}  // namespace mamori

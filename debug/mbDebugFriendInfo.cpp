/*
 * Shows a saved value at start and writes each change straight back to the save. m_isMame splits
 * the panel in two: a bean panel shows the bean count and skips the level setup, while a level
 * panel uses its object's name as the save key.
 */
#include "debug/mbDebugFriendInfo.h"

#include <string>

#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"
#include "progress/save.h"

namespace mamori {

void mbDebugFriendInfo::Start() {
  if (m_isMame) {
    ShowMame();
    return;
  }
  Text* name = m_charaNameText.Get();
  Text* lv = m_currentLvText.Get();
  if (!name || !lv) return;
  name->text = gameObject().name();
  m_currentLv = save::Load_FriendLv(gameObject().name());
  lv->text = std::to_string(m_currentLv);
}

void mbDebugFriendInfo::StoreLv(int lv) {
  m_currentLv = lv;
  save::Save_FriendLv(gameObject().name(), m_currentLv);
  if (Text* t = m_currentLvText.Get()) t->text = std::to_string(m_currentLv);
}

void mbDebugFriendInfo::IncrementLv() {
  if (m_currentLv == m_maxLv) return;
  StoreLv(m_currentLv + 1);
}

void mbDebugFriendInfo::DecrementLv() {
  if (m_currentLv == m_minLv) return;
  StoreLv(m_currentLv - 1);
}

void mbDebugFriendInfo::SetMaxLv() { StoreLv(m_maxLv); }

void mbDebugFriendInfo::SetMinLv() { StoreLv(m_minLv); }

void mbDebugFriendInfo::ShowMame() {
  if (Text* t = m_mameNumText.Get()) t->text = std::to_string(save::Load_MameNum());
}

void mbDebugFriendInfo::IncrementMame() {
  if (!m_mameNumText) return;
  save::IncrementMame(1000);
  ShowMame();
}

void mbDebugFriendInfo::DecrementMame() {
  if (!m_mameNumText) return;
  save::IncrementMame(-1000);
  // Reads the count back from the save, so a refused spend shows the number unchanged.
  ShowMame();
}

}  // namespace mamori

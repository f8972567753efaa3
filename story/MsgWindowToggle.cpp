/*
 * Press hides or restores the message window through the player, while LateUpdate derives the
 * label from the player's state; Press calls it too, so the new label is there within the same
 * click.
 */
#include "story/MsgWindowToggle.h"

#include "platform/ui/Text.h"
#include "story/mb2dDemoManager.h"

namespace mamori {

void MsgWindowToggle::Press() {
  mb2dDemoManager* player = m_player.Get();
  if (!player) return;
  if (player->m_UI_state == mb2dDemoManager::eUI_State::All_UI)
    player->HideMsgWindow();
  else
    player->ShowMsgWindow();
  LateUpdate();
}

void MsgWindowToggle::LateUpdate() {
  const mb2dDemoManager* player = m_player.Get();
  Text* label = m_label.Get();
  if (!player || !label) return;
  const std::string& wanted = player->m_UI_state == mb2dDemoManager::eUI_State::HideWindow ? m_showText : m_hideText;
  if (label->text != wanted) label->text = wanted;
}

}  // namespace mamori

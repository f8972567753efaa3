/*
 * Writes the count of each kind and the shared limit into that kind's row of labels, then colours
 * both by comparing them; a row's index is also its index in CharaCounts, so the rows must follow
 * the order of the friend ids.
 */
#include "friends/mbFriendCounter.h"

#include <string>

#include "platform/render/Color.h"

namespace mamori {

void mbFriendCounter::ShowUI_CharaCount() {
  for (size_t i = 0; i < m_friendCountUI.size(); ++i) {
    const cFriendCountUI& row = m_friendCountUI[i];
    if (Text* max = row.m_maxCountText.Get()) max->text = std::to_string(MaxCharaNum);
    if (Text* now = row.m_nowCountText.Get()) now->text = std::to_string(CharaCounts[i]);
  }
  ChangeTextColor();
}

void mbFriendCounter::ChangeTextColor() {
  for (size_t i = 0; i < m_friendCountUI.size(); ++i) {
    // With a limit of 5, a count of 4 stays white and 5 turns red.
    const Color color = CharaCounts[i] < MaxCharaNum ? Color{1, 1, 1, 1} : Color{1, 0, 0, 1};
    const cFriendCountUI& row = m_friendCountUI[i];
    // A missing label is an authoring fault; skip it rather than crash.
    if (Text* max = row.m_maxCountText.Get()) max->color = color;
    if (Text* now = row.m_nowCountText.Get()) now->color = color;
  }
}

}  // namespace mamori

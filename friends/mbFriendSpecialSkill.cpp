#include "friends/mbFriendSpecialSkill.h"

#include "friends/mbFriendCounter.h"
#include "friends/mbFriendInfo.h"

namespace mamori {

void mbFriendSpecialSkill::Start() {
  for (cSpecialSkillElement& element : m_specialSkillElements)
    if (Button* button = element.m_execBtn.Get()) button->gameObject().SetActive(false);
}

void mbFriendSpecialSkill::ShowSpecialSkillBtn(eFriendID id) {
  cSpecialSkillElement& element = m_specialSkillElements[static_cast<size_t>(id)];
  mbFriendCounter* counter = m_friendCounter.Get();
  Button* button = element.m_execBtn.Get();
  if (!counter || !button || element.m_wasSpecialSkill || counter->CanGeneChara(id)) return;
  button->gameObject().SetActive(true);
}

void mbFriendSpecialSkill::ShowSpecialSkillCutInUI(mbFriendInfo* info) {
  // The cut-in and the six skills come next.
  (void)info;
}

}  // namespace mamori

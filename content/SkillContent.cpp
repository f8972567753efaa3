#include "content/SkillContent.h"

#include "friends/ParamFriendTable.h"
#include "friends/mbFriendSpecialSkill.h"
#include "platform/core/Engine.h"

namespace mamori {

void RegisterSkillContent(Engine& engine) { (void)engine; }

void AuthorSpecialSkills(Engine& engine, mbFriendSpecialSkill& skills) {
  const ParamFriendTable& table = engine.Service<ParamFriendTable>();
  for (eFriendID id : kAllFriendIDs)
    skills.m_specialSkillElements[static_cast<size_t>(id)].m_ss_descriptionText = table.Get(id);
}

}  // namespace mamori

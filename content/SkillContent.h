#pragma once
// The six special skills' authored content: cut-in, effect and sound
// templates and each record's description asset. The battle screen builder
// creates the skill buttons and then has the records filled here.
#include <filesystem>
#include <string>

#include "friends/eFriendID.h"

namespace mamori {

class Engine;
class mbFriendSpecialSkill;

// The template path of a kind's cut-in ("Skills/CutIn_Friend001").
std::string CutInPath(eFriendID id);

// Registers the cut-in, effect and sound templates of the skills.
void RegisterSkillContent(Engine& engine);
// Fills every record of `skills` but its button (the screen's own).
void AuthorSpecialSkills(Engine& engine, mbFriendSpecialSkill& skills);

}  // namespace mamori

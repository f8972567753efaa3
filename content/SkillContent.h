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

// "Gallery_CutIn_Friend001" .. : "Stage_01" with the kind's cut-in over it
// from about 2.2 seconds on, to look at in a screenshot.
inline constexpr const char* kCutInPreviewPrefix = "Gallery_CutIn_";
std::string CutInPreviewScene(eFriendID id);

// Registers the cut-in, effect and sound templates of the skills, and, when
// a content folder is given, the cut-in preview scenes of its first stage.
void RegisterSkillContent(Engine& engine, const std::filesystem::path& contentDir = {});
// Fills every record of `skills` but its button (the screen's own).
void AuthorSpecialSkills(Engine& engine, mbFriendSpecialSkill& skills);

}  // namespace mamori

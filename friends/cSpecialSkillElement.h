#pragma once
// One kind's special-skill resources, authored on the battle screen: its
// cut-in, its button, its effect templates and sound, and the asset whose
// skill description is shown when it fires.
#include <memory>
#include <string>
#include <vector>

#include "friends/ParamFriend.h"
#include "platform/core/Ref.h"
#include "platform/ui/Button.h"

namespace mamori {

struct cSpecialSkillElement {
  std::string m_cutInPrefab;                // template path
  Ref<Button> m_execBtn;
  bool m_wasSpecialSkill = false;           // when set, the button is never shown
  std::vector<std::string> m_gameObjects;   // effect template paths; each skill gives its indices a meaning
  std::string m_sound;                      // template path of an object that plays the skill's sound
  std::shared_ptr<const ParamFriend> m_ss_descriptionText;
};

}  // namespace mamori

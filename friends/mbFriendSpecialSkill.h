#pragma once
// The special skills of one battle: a kind's button shows once the kind is at
// its placement limit; a tap holds game time still for the cut-in, then
// releases it, shows the description and applies the skill. One per battle screen.
#include <array>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "friends/cSpecialSkillElement.h"
#include "friends/eFriendID.h"
#include "game/mbCustomMB.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"

namespace mamori {

class mbEnemyBehaviour;
class mbFriendCounter;
class mbFriendInfo;
class mbInGameManager;

class mbFriendSpecialSkill : public mbCustomMB {
 public:
  std::array<cSpecialSkillElement, kFriendKindCount> m_specialSkillElements;  // authored, by kind
  Ref<mbFriendCounter> m_friendCounter;
  float m_cutInDestroyTime = 1.0f;  // real seconds the game stays frozen for the cut-in
  Ref<GameObject> m_SS_descriptionRoot;
  Ref<Text> m_text_SS_discription;
  bool m_play_specialSkill = false;  // true during a cut-in

  static constexpr float kDescriptionSeconds = 5;

  void Start() override;
  // A cut-in cut short (its battle screen hidden or gone) must not leave the game frozen.
  void OnDisable() override;

  // Shows the kind's button when the kind is at its limit, its skill unused and the button still there.
  void ShowSpecialSkillBtn(eFriendID id);
  // A skill button's click, with an mbFriendInfo of its kind on or above the button.
  // Each kind's skill fires once a battle, one cut-in at a time.
  void ShowSpecialSkillCutInUI(mbFriendInfo* info);

  // The skills themselves, as they run when the cut-in ends.
  void SS_Friend001();  // every enemy loses a fifth of its hit points
  void SS_Friend002();  // two more lives
  void SS_Friend003();  // every enemy walks at half speed for a while
  void SS_Friend004();  // every enemy stands still for a while
  void SS_Friend005();  // every placed friend hits twice as hard for a while
  void SS_Friend006();  // every enemy loses half of its hit points

 private:
  Routine SpecialSkill_Start(eFriendID id, Ref<GameObject> cutIn);
  void RunSkill(eFriendID id);
  void Show_SS_Text(const std::string& text);
  Routine Hide_SS_Text();
  Routine SS_RestoreEnemySpeed(float waitTime);
  Routine SS_RestoreFriendAtk(float waitTime, Ref<mbFriendInfo> friendInfo, Ref<GameObject> effect);
  Routine DestroyWhenSoundEnds(Ref<GameObject> sound, float realSeconds);
  void ShakeCam(float strength, float time);
  void PlaySound(const cSpecialSkillElement& element);
  // A copy of the record's effect `index`, where its template puts it or at
  // `at`; null when the record has none there.
  GameObject* GeneEffect(eFriendID id, size_t index, const glm::vec3* at = nullptr);
  mbInGameManager* InGameManager();
  // The enemies a skill reaches: active, tagged "Enemy", neither dead nor at the goal.
  std::vector<mbEnemyBehaviour*> LiveEnemies() const;

  Ref<GameObject> m_cutIn;  // of the freeze being held
  Ref<mbInGameManager> m_inGameManager;
};

}  // namespace mamori

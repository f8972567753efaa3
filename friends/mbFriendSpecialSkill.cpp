#include "friends/mbFriendSpecialSkill.h"

#include <vector>

#include "battle/mbEnemyBehaviour.h"
#include "battle/mbInGameManager.h"
#include "friends/mbFriendCounter.h"
#include "friends/mbFriendInfo.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/tween/Tween.h"

namespace mamori {

void mbFriendSpecialSkill::Start() {
  for (cSpecialSkillElement& element : m_specialSkillElements)
    if (Button* button = element.m_execBtn.Get()) button->gameObject().SetActive(false);
}

void mbFriendSpecialSkill::OnDisable() {
  if (!m_play_specialSkill) return;
  m_play_specialSkill = false;
  if (GameObject* cutIn = m_cutIn.Get()) engine().Destroy(cutIn);
  engine().time().Release();
}

void mbFriendSpecialSkill::ShowSpecialSkillBtn(eFriendID id) {
  cSpecialSkillElement& element = m_specialSkillElements[FriendIndex(id)];
  mbFriendCounter* counter = m_friendCounter.Get();
  Button* button = element.m_execBtn.Get();
  // The button appears only for a kind at its limit whose skill has not been fired; calling this
  // again for the same kind is harmless.
  if (!counter || !button || element.m_wasSpecialSkill || counter->CanGeneChara(id)) return;
  if (button->gameObject().destroyPending()) return;
  button->gameObject().SetActive(true);
}

void mbFriendSpecialSkill::ShowSpecialSkillCutInUI(mbFriendInfo* info) {
  if (!info || m_play_specialSkill) return;
  // Without its routine the freeze would never end.
  if (!isActiveAndEnabled()) return;
  // The button's info may not have had its first frame yet: its asset knows the kind.
  const eFriendID id = info->m_paramFriend ? info->m_paramFriend->m_id : info->ID();
  cSpecialSkillElement& element = m_specialSkillElements[FriendIndex(id)];
  // Once a battle: a second button of the kind, or a click in the frame the
  // first one goes, fires nothing.
  if (element.m_wasSpecialSkill) return;
  element.m_wasSpecialSkill = true;
  m_play_specialSkill = true;

  GameObject* cutIn = element.m_cutInPrefab.empty() ? nullptr : engine().Instantiate(element.m_cutInPrefab);
  engine().Destroy(&info->gameObject());
  if (Button* button = element.m_execBtn.Get()) button->gameObject().SetActive(false);
  PlaySound(element);

  // A hold, not a scale of 0: the pause and speed buttons pressed meanwhile
  // set the speed that runs after it, and cannot cut the freeze short.
  m_cutIn = cutIn;
  engine().time().Hold();
  StartRoutine(SpecialSkill_Start(id, cutIn));
}

// The clip sounds in real time, frozen or not, at whatever speed is chosen
// meanwhile: its object goes when the clip has played, in real time.
void mbFriendSpecialSkill::PlaySound(const cSpecialSkillElement& element) {
  if (element.m_sound.empty()) return;
  GameObject* sound = engine().Instantiate(element.m_sound);
  if (!sound) return;
  AudioSource* source = sound->GetComponentInChildren<AudioSource>(true);
  // A missing source or clip gives length 0, so the object is not kept waiting.
  const float length = source && source->clip ? source->clip->length() : 0.0f;
  StartRoutine(DestroyWhenSoundEnds(sound, length));
}

// Held as a Ref because the object may be gone by the time the wait ends.
Routine mbFriendSpecialSkill::DestroyWhenSoundEnds(Ref<GameObject> sound, float realSeconds) {
  co_await WaitRealSeconds{realSeconds};
  if (GameObject* go = sound.Get()) engine().Destroy(go);
}

Routine mbFriendSpecialSkill::SpecialSkill_Start(eFriendID id, Ref<GameObject> cutIn) {
  co_await WaitRealSeconds{m_cutInDestroyTime};
  // Cut short already, its hold went then.
  if (m_play_specialSkill) engine().time().Release();
  m_play_specialSkill = false;
  if (GameObject* go = cutIn.Get()) engine().Destroy(go);
  const cSpecialSkillElement& element = m_specialSkillElements[FriendIndex(id)];
  Show_SS_Text(element.m_ss_descriptionText ? element.m_ss_descriptionText->m_specialSkillDescription
                                            : std::string());
  RunSkill(id);
}

// There is no default case, so a new kind needs its own case here or its skill only shows the
// description.
void mbFriendSpecialSkill::RunSkill(eFriendID id) {
  switch (id) {
    case eFriendID::Friend001: SS_Friend001(); break;
    case eFriendID::Friend002: SS_Friend002(); break;
    case eFriendID::Friend003: SS_Friend003(); break;
    case eFriendID::Friend004: SS_Friend004(); break;
    case eFriendID::Friend005: SS_Friend005(); break;
    case eFriendID::Friend006: SS_Friend006(); break;
  }
}

void mbFriendSpecialSkill::Show_SS_Text(const std::string& text) {
  if (GameObject* root = m_SS_descriptionRoot.Get()) root->SetActive(true);
  if (Text* label = m_text_SS_discription.Get()) label->text = text;
  StartRoutine(Hide_SS_Text());
}

// Waits in game time, so the description stays longer on screen while the game is paused and goes
// sooner at a higher speed.
Routine mbFriendSpecialSkill::Hide_SS_Text() {
  co_await WaitSeconds{kDescriptionSeconds};
  if (GameObject* root = m_SS_descriptionRoot.Get()) root->SetActive(false);
}

void mbFriendSpecialSkill::SS_Friend001() {
  // LiveEnemies returns a list of its own, so enemies that die in this loop do not disturb it.
  for (mbEnemyBehaviour* enemy : LiveEnemies()) {
    // A fifth of m_hp: an enemy with 50 loses 10.
    enemy->DecrementHP(enemy->m_hp * 0.2f);
    const glm::vec3 at = enemy->gameObject().transform().position();
    GeneEffect(eFriendID::Friend001, 1, &at);
  }
  // Effect 1 is made at each enemy, effect 0 once for the whole skill, removed after 5 seconds.
  if (GameObject* effect = GeneEffect(eFriendID::Friend001, 0)) engine().Destroy(effect, 5);
  ShakeCam(0.5f, 2);
}

void mbFriendSpecialSkill::SS_Friend002() {
  if (mbInGameManager* manager = InGameManager()) manager->IncrementLife(2);
  if (GameObject* effect = GeneEffect(eFriendID::Friend002, 0)) engine().Destroy(effect, 5);
}

void mbFriendSpecialSkill::SS_Friend003() {
  // Computed from m_speed and not from the agent's present speed, so slowing an enemy twice does
  // not add up: with m_speed 4 the agent gets 2 both times.
  for (mbEnemyBehaviour* enemy : LiveEnemies())
    if (NavMeshAgent* agent = enemy->GetComponent<NavMeshAgent>()) agent->speed = enemy->m_speed * 0.5f;
  StartRoutine(SS_RestoreEnemySpeed(10));
}

void mbFriendSpecialSkill::SS_Friend004() {
  for (mbEnemyBehaviour* enemy : LiveEnemies())
    if (NavMeshAgent* agent = enemy->GetComponent<NavMeshAgent>()) agent->speed = 0;
  // Uses the same restore as the slowing skill, since m_speed itself is left unchanged by both.
  StartRoutine(SS_RestoreEnemySpeed(5));
}

namespace {

// A doubled friend's aura goes with the friend when it is sold before the doubling ends.
class GoesWithItsFriend : public Component {
 public:
  Ref<GameObject> m_friend;
  void Update() override {
    const GameObject* f = m_friend.Get();
    if ((!f || f->destroyPending()) && !gameObject().destroyPending()) engine().Destroy(&gameObject());
  }
};

}  // namespace

void mbFriendSpecialSkill::SS_Friend005() {
  for (GameObject* go : world().FindAllWithTag("Friend")) {
    mbFriendInfo* info = go->GetComponent<mbFriendInfo>();
    // A friend before its first frame takes its power then: it counts as placed after the skill.
    if (!info || go->destroyPending() || info->EnhanceCount() == 0) continue;
    info->AtkBoost(2);
    const glm::vec3 at = go->transform().position() + glm::vec3(0, 0.1f, 0);
    GameObject* aura = GeneEffect(eFriendID::Friend005, 0, &at);
    if (aura) aura->AddComponent<GoesWithItsFriend>()->m_friend = go;
    const glm::vec3 above = at + glm::vec3(0, 0, 0.5f);
    if (GameObject* burst = GeneEffect(eFriendID::Friend005, 1, &above))
      engine().Destroy(burst, 2);
    StartRoutine(SS_RestoreFriendAtk(10, info, aura));
  }
}

void mbFriendSpecialSkill::SS_Friend006() {
  for (mbEnemyBehaviour* enemy : LiveEnemies()) enemy->DecrementHP(enemy->m_hp * 0.5f);
  ShakeCam(1.0f, 2);
}

Routine mbFriendSpecialSkill::SS_RestoreEnemySpeed(float waitTime) {
  co_await WaitSeconds{waitTime};
  // Enemies are searched for again after the wait, since those of the first search may be dead or
  // gone by now.
  for (mbEnemyBehaviour* enemy : LiveEnemies())
    if (NavMeshAgent* agent = enemy->GetComponent<NavMeshAgent>()) agent->speed = enemy->m_speed;
}

// The boost, not a remembered power, is what goes: an enhancement paid
// during the doubling stays.
Routine mbFriendSpecialSkill::SS_RestoreFriendAtk(float waitTime, Ref<mbFriendInfo> friendInfo,
                                                  Ref<GameObject> effect) {
  co_await WaitSeconds{waitTime};
  // Divides the boost out of the present power: 20 returns to 10, and a friend enhanced meanwhile
  // to 15 without the boost goes from 30 to 15.
  if (mbFriendInfo* info = friendInfo.Get()) info->AtkBoost(1);
  if (GameObject* go = effect.Get()) engine().Destroy(go);
}

// The shake has no vertical part: the camera moves along x and z only.
void mbFriendSpecialSkill::ShakeCam(float strength, float time) {
  if (GameObject* camera = world().FindWithTag("MainCamera"))
    tween::ShakePosition(camera->transform(), glm::vec3(strength, 0, strength), time);
}

// Null when the kind has no effect at this index or its path is empty, so callers must test the
// result before using it.
GameObject* mbFriendSpecialSkill::GeneEffect(eFriendID id, size_t index, const glm::vec3* at) {
  const std::vector<std::string>& effects = m_specialSkillElements[FriendIndex(id)].m_gameObjects;
  if (index >= effects.size() || effects[index].empty()) return nullptr;
  return at ? engine().Instantiate(effects[index], *at) : engine().Instantiate(effects[index]);
}

mbInGameManager* mbFriendSpecialSkill::InGameManager() {
  if (!m_inGameManager)
    if (GameObject* go = world().Find("InGameManager")) m_inGameManager = go->GetComponent<mbInGameManager>();
  return m_inGameManager.Get();
}

// Dead enemies and those waiting for destruction can still be found by tag, so they are filtered
// out here. The pointers are plain ones, meant for use at once; a routine must call this again
// after a wait instead of keeping the list.
std::vector<mbEnemyBehaviour*> mbFriendSpecialSkill::LiveEnemies() const {
  std::vector<mbEnemyBehaviour*> out;
  for (GameObject* go : world().FindAllWithTag("Enemy"))
    if (mbEnemyBehaviour* enemy = go->GetComponent<mbEnemyBehaviour>())
      if (!go->destroyPending() && !enemy->isDead()) out.push_back(enemy);
  return out;
}

}  // namespace mamori

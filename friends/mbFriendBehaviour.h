#pragma once
// The fighting part of a placed friend: once per attack interval of game time
// it shoots the nearest live enemy in range (picture flipped toward it, the
// "Attack" state, thrown shot or beam, a hit effect, damage at once), and
// between searches keeps its shot object facing the target. On the friend's root.
#include <string>
#include <string_view>

#include "game/mbCustomMB.h"
#include "platform/core/Ref.h"
#include "platform/render/Animator.h"
#include "platform/render/SpriteRenderer.h"

namespace mamori {

class mbEnemyBehaviour;
class mbFriendInfo;

class mbFriendBehaviour : public mbCustomMB {
 public:
  Ref<GameObject> m_nearTgtEnemy;  // found by the last search; may be none
  Ref<GameObject> m_shotObj;       // authored: distances are measured from it, and it faces the target
  Ref<mbFriendInfo> m_friendInfo;
  float m_serchTime = 0;  // game seconds since the last search
  Ref<SpriteRenderer> m_spriteR;
  Ref<Animator> m_aniCon;
  const std::string m_smokeEffPath = "Effects/03_Smoke";

  void Start() override;
  void Update() override;

  // The nearest object tagged `tag` within the attack radius of `from`, first
  // of equal distances; enemies that already died (or left) this frame are
  // passed over, since they stay found by tag until the frame ends.
  GameObject* SerchTagReturnNearGO(const GameObject& from, std::string_view tag);

 private:
  void GeneEff();
  void HideCharaSprite();
  void ShowCharaSprite();
  Routine ShowCharaSpriteLater(float seconds);
  // The hit is heard where and when the thrown shot lands.
  Routine PlayHitLater(float seconds);
  void LookEnemy();
  void Shot(GameObject& target);
  void SetSpriteFlip(const GameObject& target);
  void PlayAtkAnim();
  void ShowHitEffect(const GameObject& target);
  void EnemyDamage(GameObject& target, float power);

  // The target's behaviour, looked up once per target rather than every frame.
  Ref<GameObject> m_behaviourOf;
  Ref<mbEnemyBehaviour> m_nearTgtBehaviour;
};

}  // namespace mamori

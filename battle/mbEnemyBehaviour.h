#pragma once
// One enemy on the field: walks with its navigation agent to "GoalPoint",
// shows an HP gauge, faces the way it walks, flashes when hit, and ends at the
// goal (a life lost) or by dying (cost paid, beans maybe dropped). On the
// root of each enemy template, which is tagged "Enemy".
#include <string>

#include "platform/core/Ref.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "game/mbCustomMB.h"

namespace mamori {

class FriendButtonColorer;
class mbBattleMainCanvasRoot;
class mbEnemyGenerator;
class mbInGameManager;

class mbEnemyBehaviour : public mbCustomMB {
 public:
  const float RADIUS = 0.5f;
  // What every frame of a walker reads (its goal, its walk, its gauge and its
  // flip) comes first, right after the base's fields.
  float m_hp = 100;
  float m_maxHP = 0;
  float m_beforePos = 0;

 private:
  // Set by the first death or the goal: later hits in the same frame pay nothing.
  bool m_isDead = false;
  bool m_reachedGoal = false;
  // A hit can come before the first frame (a skill on an enemy made this
  // frame): the maximum is then taken from the HP before that hit.
  bool m_maxHPKnown = false;

 public:
  Ref<GameObject> m_tgt;
  Ref<NavMeshAgent> m_agent;
  Ref<LineRenderer> m_hpGuage;
  Ref<SpriteRenderer> m_enemySprite;  // 敵のスプライトをセットする。フリップ処理に使用するよ！

  // ▼ エネミーパラメータ
  std::string m_name;
  int m_cost = 10;
  float m_speed = 1;
  Ref<mbInGameManager> m_inGameManager;
  Ref<mbEnemyGenerator> m_enemyGenerator;
  Ref<FriendButtonColorer> m_friendSelector;
  // ▼ HPゲージ (m_hpGuage, m_maxHP above)
  Ref<mbBattleMainCanvasRoot> m_bmcr;
  const std::string m_smokeEffPath = "Effects/03_Smoke";
  static constexpr Color kFlashColor{0.7f, 0.7f, 0.7f, 1};

  void Start() override;
  void Update() override;

  // Damage from a shot or a skill; dies at 0 or less, once. Beans go by the
  // full HP also when the enemy dies before its first frame.
  void DecrementHP(float _value);
  bool isDead() const { return m_isDead; }

 private:
  // Finds the controller, the spawner and the battle screen where not known yet.
  void ConnectToBattle();
  void GeneEff();
  // Each is given where the enemy stands this frame.
  void CheckGoal(const glm::vec3& at);
  void ShakeCam(float _power, float _time);
  void Dead();
  void SpriteFlush();
  Routine ReturnFlashing(Color before);
  void WasAllEnemyDead();
  void ViewHpGuage(const glm::vec3& p);
  void SpriteFlipCheck(const glm::vec3& at);
  void DropMame(float _hp);
};

}  // namespace mamori

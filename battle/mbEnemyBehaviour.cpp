#include "battle/mbEnemyBehaviour.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "battle/BattleRules.h"
#include "battle/BattleSeams.h"
#include "battle/mbBattleMainCanvasRoot.h"
#include "battle/mbEnemyGenerator.h"
#include "battle/mbInGameManager.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/tween/Tween.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "presentation/EffectSounds.h"

namespace mamori {

void mbEnemyBehaviour::Start() {
  // A hit before the first frame has already stored the full HP; taking m_hp now would make the
  // damaged value the maximum.
  if (!m_maxHPKnown) m_maxHP = m_hp;
  m_maxHPKnown = true;
  m_tgt = world().Find("GoalPoint");
  m_agent = GetComponent<NavMeshAgent>();
  if (NavMeshAgent* agent = m_agent.Get()) {
    if (GameObject* goal = m_tgt.Get()) agent->SetDestination(goal->transform().position());
    agent->radius = RADIUS;
    agent->speed = m_speed;
    // A walker faces the camera whichever way it goes; set once, so a frame reads no agent.
    agent->updateRotation = false;
  }
  ConnectToBattle();
  // Hidden until the first Update, where ViewHpGuage shows it and sets both ends.
  if (LineRenderer* gauge = m_hpGuage.Get()) gauge->gameObject().SetActive(false);
  GeneEff();
}

void mbEnemyBehaviour::ConnectToBattle() {
  // References already held are kept, so a repeated call searches only for what is missing.
  if (!m_inGameManager || !m_enemyGenerator)
    if (GameObject* manager = world().Find("InGameManager")) {
      m_inGameManager = manager->GetComponent<mbInGameManager>();
      m_enemyGenerator = manager->GetComponent<mbEnemyGenerator>();
    }
  if (!m_bmcr)
    if (GameObject* screen = world().Find("Canvas_InGameMain(Clone)"))
      m_bmcr = screen->GetComponent<mbBattleMainCanvasRoot>();
}

void mbEnemyBehaviour::Update() {
  // Its own transform and place once a frame: a thousand walkers run this.
  Transform& t = Component::transform();
  const glm::vec3 at = t.position();
  CheckGoal(at);
  SpriteFlipCheck(at);
  ViewHpGuage(at);
  t.SetRotation(glm::quat(1, 0, 0, 0));
}

void mbEnemyBehaviour::GeneEff() {
  engine().Instantiate(m_smokeEffPath, transform().position() + glm::vec3(0, 0.1f, 0));
}

void mbEnemyBehaviour::CheckGoal(const glm::vec3& at) {
  GameObject* goal = m_tgt.Get();
  if (!goal || m_reachedGoal || m_isDead) return;
  // Squared against 1: the same test as the distance, without the root.
  const glm::vec3 d = at - goal->transform().position();
  // Height counts too. An offset of (0.6, 0, 0.7) gives 0.36 + 0.49 = 0.85 and has arrived.
  if (glm::dot(d, d) >= 1.0f) return;
  m_reachedGoal = true;
  ShakeCam(0.3f, 0.5f);
  if (mbBattleMainCanvasRoot* root = m_bmcr.Get()) root->DamageRedScreen();
  // The life is taken before the test for the battle's end, so a final Clear comes after this
  // loss.
  if (mbInGameManager* manager = m_inGameManager.Get()) manager->DecrementLife();
  WasAllEnemyDead();
  world().Destroy(&gameObject());
}

void mbEnemyBehaviour::ShakeCam(float _power, float _time) {
  if (GameObject* camera = world().FindWithTag("MainCamera"))
    tween::ShakePosition(camera->transform(), glm::vec3(_power, 0, _power), _time);
}

void mbEnemyBehaviour::DecrementHP(float _value) {
  if (!m_maxHPKnown) {
    m_maxHP = m_hp;
    m_maxHPKnown = true;
  }
  m_hp -= _value;
  SpriteFlush();
  // Later hits in the same frame still lower m_hp, but the flags let Dead run only once.
  if (m_hp <= 0 && !m_isDead && !m_reachedGoal) Dead();
}

void mbEnemyBehaviour::Dead() {
  m_isDead = true;
  // A hit can come before this enemy's first frame (it was made this frame).
  ConnectToBattle();
  if (mbInGameManager* manager = m_inGameManager.Get()) manager->IncrementCost(m_cost);
  PlayEffect(engine(), sfx::kEnemyDie, 0.6f);
  DropMame(m_maxHP);
  WasAllEnemyDead();
  ShakeCam(0.1f, 0.2f);
  // Kept by the battle screen: a kill costs no search of the world.
  if (!m_friendSelector)
    if (mbBattleMainCanvasRoot* root = m_bmcr.Get()) m_friendSelector = root->m_friendSelector;
  if (FriendButtonColorer* selector = m_friendSelector.Get()) selector->Update_FriendUiColor();
  world().Destroy(&gameObject());
}

void mbEnemyBehaviour::SpriteFlush() {
  SpriteRenderer* sprite = m_enemySprite.Get();
  // A hit during a flash must not start another: it would save the flash colour as the one to
  // return to, and the sprite would keep it.
  if (!sprite || sprite->color == kFlashColor) return;
  const Color before = sprite->color;
  sprite->color = kFlashColor;
  StartRoutine(ReturnFlashing(before));
}

Routine mbEnemyBehaviour::ReturnFlashing(Color before) {
  co_await WaitSeconds{0.05f};
  if (SpriteRenderer* sprite = m_enemySprite.Get()) sprite->color = before;
}

void mbEnemyBehaviour::WasAllEnemyDead() {
  mbEnemyGenerator* generator = m_enemyGenerator.Get();
  if (!generator || !generator->IsLastEnemyGenerate()) return;
  std::vector<GameObject*> enemies;
  world().FindAllWithTag("Enemy", enemies);
  // The caller is destroyed only after this test and is still in the list, so a count of 1 means
  // it was the last.
  if (enemies.size() <= 1)
    if (mbInGameManager* manager = m_inGameManager.Get()) manager->Clear();
}

void mbEnemyBehaviour::ViewHpGuage(const glm::vec3& p) {
  LineRenderer* gauge = m_hpGuage.Get();
  if (!gauge) return;
  // A live renderer's object is active: only a hidden gauge's object needs reading.
  if (!gauge->isActiveAndEnabled() && !gauge->gameObject().activeSelf()) gauge->gameObject().SetActive(true);
  gauge->SetPosition(0, {p.x - 0.5f + m_hp / m_maxHP, p.y + 0.5f, p.z + 0.5f});
  gauge->SetPosition(1, {p.x - 0.5f, p.y + 0.5f, p.z + 0.5f});
  // The whole length behind the fill (drawn where a track colour is set), so what was lost shows;
  // a wider track frames the fill evenly, at its ends too.
  const float rim = std::max(0.0f, 0.5f * (gauge->trackWidth - gauge->width));
  gauge->track = {glm::vec3{p.x - 0.5f - rim, p.y + 0.5f, p.z + 0.5f}, glm::vec3{p.x + 0.5f + rim, p.y + 0.5f, p.z + 0.5f}};
}

void mbEnemyBehaviour::SpriteFlipCheck(const glm::vec3& at) {
  const float x = at.x;
  // Flipped while moving towards +x; standing still counts as not flipped. The sprite is written
  // only on a change.
  if (SpriteRenderer* sprite = m_enemySprite.Get(); sprite && sprite->flipX != (x > m_beforePos))
    sprite->flipX = x > m_beforePos;
  m_beforePos = x;
}

void mbEnemyBehaviour::DropMame(float _hp) {
  if (!BeanDropHappens(engine().random().Range(0, 100))) return;
  const int beans = BeanDropCount(_hp);
  GameObject* holder = world().Find("SelectFriend_Collision");
  mbBattleMainCanvasRoot* root = m_bmcr.Get();
  if (!holder || !root) return;
  GameObject* popup = engine().Instantiate(root->m_getMameUI, &holder->transform());
  if (popup) {
    popup->transform().SetLocalScale(glm::vec3(1));
    if (Camera* camera = Camera::main(engine())) {
      const glm::vec3 screen = camera->WorldToScreenPoint(transform().position());
      popup->transform().SetPosition({screen.x, screen.y, 0});
    }
  }
  root->tempGetMameNum += beans;
  PlayEffect(engine(), sfx::kBeanDrop, 0.8f);
  if (!popup) return;
  if (Text* label = popup->GetComponentInChildren<Text>()) label->text = std::to_string(beans);
  // UI world space is screen pixels with y down: up the screen is -y.
  const glm::vec3 at = popup->transform().position();
  tween::Move(popup->transform(), at - glm::vec3(0, 20, 0), 1.0f).Ease(tween::EaseType::OutElastic);
  engine().Destroy(popup, 2.0f);
}

}  // namespace mamori

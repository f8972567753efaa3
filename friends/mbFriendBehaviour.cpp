#include "friends/mbFriendBehaviour.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "battle/mbEnemyBehaviour.h"
#include "friends/mbFriendInfo.h"
#include "platform/core/Engine.h"
#include "platform/tween/Tween.h"
#include "presentation/EffectSounds.h"

namespace mamori {
namespace {

// Turns `t` so that its forward axis (+z) points at `at`; a point on top of it changes nothing.
void FaceTowards(Transform& t, const glm::vec3& at) {
  const glm::vec3 d = at - t.position();
  const float length = glm::length(d);
  if (!(length > 1e-6f)) return;
  const glm::vec3 dir = d / length;
  const glm::vec3 up = std::abs(dir.y) > 0.999f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
  t.SetRotation(glm::quatLookAtLH(dir, up));
}

// 1 for Friend001: the number in its sound files' names.
int FriendNumber(const mbFriendInfo& info) { return static_cast<int>(info.ID()) + 1; }

bool StillFighting(const GameObject& enemy) {
  if (enemy.destroyPending()) return false;
  const mbEnemyBehaviour* behaviour = enemy.GetComponent<mbEnemyBehaviour>();
  return !behaviour || !behaviour->isDead();
}

}  // namespace

void mbFriendBehaviour::Start() {
  m_friendInfo = GetComponent<mbFriendInfo>();
  std::vector<SpriteRenderer*> sprites;
  gameObject().GetComponentsInChildren(sprites);
  for (SpriteRenderer* sprite : sprites)
    if (sprite->gameObject().name() == "Sprite") m_spriteR = sprite;
  HideCharaSprite();
  // Our animator shows frames on its own object's picture, so it may sit there.
  m_aniCon = GetComponent<Animator>();
  if (!m_aniCon)
    if (SpriteRenderer* sprite = m_spriteR.Get()) m_aniCon = sprite->gameObject().GetComponent<Animator>();
  GeneEff();
  StartRoutine(ShowCharaSpriteLater(0.5f));
}

void mbFriendBehaviour::Update() { LookEnemy(); }

void mbFriendBehaviour::GeneEff() {
  engine().Instantiate(m_smokeEffPath, transform().position() + glm::vec3(0, 0.01f, 0));
}

void mbFriendBehaviour::HideCharaSprite() {
  if (SpriteRenderer* sprite = m_spriteR.Get()) sprite->SetEnabled(false);
}

void mbFriendBehaviour::ShowCharaSprite() {
  if (SpriteRenderer* sprite = m_spriteR.Get()) sprite->SetEnabled(true);
}

Routine mbFriendBehaviour::ShowCharaSpriteLater(float seconds) {
  co_await WaitSeconds{seconds};
  ShowCharaSprite();
}

Routine mbFriendBehaviour::PlayHitLater(float seconds) {
  co_await WaitSeconds{seconds};
  if (const mbFriendInfo* info = m_friendInfo.Get()) PlayEffect(engine(), sfx::HitClip(FriendNumber(*info)), 0.5f);
}

void mbFriendBehaviour::LookEnemy() {
  mbFriendInfo* info = m_friendInfo.Get();
  GameObject* shotObj = m_shotObj.Get();
  if (!info || !shotObj) return;
  m_serchTime += time().deltaTime();
  if (m_serchTime >= info->AtkRate()) {
    GameObject* target = SerchTagReturnNearGO(*shotObj, "Enemy");
    m_nearTgtEnemy = target;
    m_serchTime = 0;
    if (target) Shot(*target);
  }
  // Kept facing even out of range; a dead target leaves the last direction.
  if (GameObject* target = m_nearTgtEnemy.Get()) {
    if (!(m_behaviourOf == m_nearTgtEnemy)) {
      m_behaviourOf = m_nearTgtEnemy;
      m_nearTgtBehaviour = target->GetComponent<mbEnemyBehaviour>();
    }
    const mbEnemyBehaviour* behaviour = m_nearTgtBehaviour.Get();
    if (!target->destroyPending() && (!behaviour || !behaviour->isDead()))
      FaceTowards(shotObj->transform(), target->transform().position());
  }
}

GameObject* mbFriendBehaviour::SerchTagReturnNearGO(const GameObject& from, std::string_view tag) {
  const mbFriendInfo* info = m_friendInfo.Get();
  if (!info) return nullptr;
  const float radius = info->AtkRadius();
  const glm::vec3 origin = from.transform().position();
  GameObject* nearest = nullptr;
  float best = 0;
  // Distance first: the component lookup that tells the dead apart costs
  // more, and only a nearer enemy in range needs it.
  world().ForEachWithTag(tag, [&](GameObject& go) {
    const float d = glm::distance(go.transform().position(), origin);
    if (d > radius || (nearest && d >= best)) return;
    if (!StillFighting(go)) return;
    nearest = &go;
    best = d;
  });
  return nearest;
}

void mbFriendBehaviour::Shot(GameObject& target) {
  SetSpriteFlip(target);
  PlayAtkAnim();
  ShowHitEffect(target);
  if (const mbFriendInfo* info = m_friendInfo.Get()) EnemyDamage(target, info->AtkPower());
}

void mbFriendBehaviour::SetSpriteFlip(const GameObject& target) {
  if (SpriteRenderer* sprite = m_spriteR.Get())
    sprite->flipX = transform().position().x < target.transform().position().x;
}

void mbFriendBehaviour::PlayAtkAnim() {
  // From its first frame at every shot, also when the last one has not ended.
  if (Animator* animator = m_aniCon.Get()) animator->Play("Attack", true);
}

void mbFriendBehaviour::ShowHitEffect(const GameObject& target) {
  const mbFriendInfo* info = m_friendInfo.Get();
  if (!info) return;
  const glm::vec3 at = target.transform().position();
  const glm::vec3 from = transform().position();
  PlayEffect(engine(), sfx::ShotClip(FriendNumber(*info)), 0.45f);
  bool hitLater = false;
  // The thrown shot flies to where the target stood when it was shot: it
  // holds no reference to the target, so a kill or a goal meanwhile changes nothing.
  if (!info->Trajectory().empty())
    if (GameObject* shot = engine().Instantiate(info->Trajectory(), from)) {
      const float flight = glm::distance(from, at) * 0.05f;
      FaceTowards(shot->transform(), at);
      tween::Move(shot->transform(), at, flight).Ease(tween::EaseType::Linear);
      engine().Destroy(shot, flight + 0.01f);
      StartRoutine(PlayHitLater(flight));
      hitLater = true;
    }
  if (!info->TrajectoryRazer().empty())
    if (GameObject* beam = engine().Instantiate(info->TrajectoryRazer(), from)) {
      FaceTowards(beam->transform(), at);
      engine().Destroy(beam, info->TrajectoryRazerDestroyTime());
    }
  if (!hitLater) PlayEffect(engine(), sfx::HitClip(FriendNumber(*info)), 0.5f);
  const std::vector<std::string>& effects = info->Effects();
  if (!effects.empty()) {
    const int pick = engine().random().Range(0, static_cast<int>(effects.size()));
    engine().Instantiate(effects[static_cast<size_t>(pick)], at);
  }
}

void mbFriendBehaviour::EnemyDamage(GameObject& target, float power) {
  if (mbEnemyBehaviour* enemy = target.GetComponent<mbEnemyBehaviour>()) enemy->DecrementHP(power);
}

}  // namespace mamori

#pragma once
// A battle on the small test field with friends and still enemies placed by
// hand: the game's own content plus friend kinds of the test's own making
// ("Test/Friend_<n>"). Shared by the friends tests.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "content/FriendTemplates.h"
#include "friends/ParamFriend.h"
#include "friends/mbFriendBehaviour.h"
#include "friends/mbFriendInfo.h"
#include "platform/nav/NavMeshAgent.h"
#include "tests/battle/BattleWorld.h"

namespace mamori::test {

class FriendWorld : public BattleWorld {
 protected:
  // The only wave comes far later: nothing walks in, and the battle is not cleared.
  void StartBattle(const std::string& name = "Stage_Friends") {
    StageData s = SmallStage(name);
    s.waves.m_waves = {MakeWave(1000, EntryPoint::Zero, {"Test/Still"})};
    ASSERT_NO_FATAL_FAILURE(Play(s));
    Frame();
  }

  // A kind of the test's own under a template path of its own; no effects or shots unless set.
  std::shared_ptr<const ParamFriend> MakeKind(ParamFriend p) {
    p.m_friendPrefab = "Test/Friend_" + std::to_string(kinds_++);
    auto param = std::make_shared<const ParamFriend>(std::move(p));
    RegisterFriendTemplate(engine, param, FriendLookOf(param->m_id));
    return param;
  }
  static ParamFriend Kind(float power, float radius, float rate) {
    ParamFriend p;
    p.m_name = "test";
    p.m_atkPower = power;
    p.m_atkRadius = radius;
    p.m_atkRate = rate;
    return p;
  }

  // Placed on the ground at (x, z), as placement puts it; its first frame is the next Frame().
  GameObject* PlaceFriend(const std::shared_ptr<const ParamFriend>& kind, glm::vec2 at) {
    return engine.Instantiate(kind->m_friendPrefab, glm::vec3(at.x, 0, at.y));
  }
  mbFriendBehaviour* Behaviour(GameObject* friendObject) {
    return friendObject ? friendObject->GetComponent<mbFriendBehaviour>() : nullptr;
  }
  mbFriendInfo* Info(GameObject* friendObject) {
    return friendObject ? friendObject->GetComponent<mbFriendInfo>() : nullptr;
  }
  // A still enemy ("Test/Still" 100 HP, "Test/Still250", "Test/Still40") standing at (x, z).
  mbEnemyBehaviour* PlaceEnemy(const std::string& kind, glm::vec2 at) {
    GameObject* go = engine.Instantiate(kind, glm::vec3(at.x, 0, at.y));
    return go ? go->GetComponent<mbEnemyBehaviour>() : nullptr;
  }
  // Moves an enemy at once, its navigation agent with it.
  static void MoveEnemy(mbEnemyBehaviour* enemy, glm::vec2 to) {
    ASSERT_NE(enemy, nullptr);
    NavMeshAgent* agent = enemy->GetComponent<NavMeshAgent>();
    ASSERT_NE(agent, nullptr);
    ASSERT_TRUE(agent->Warp(glm::vec3(to.x, 0, to.y)));
  }
  glm::vec3 ShotPosition(GameObject* friendObject) {
    return Behaviour(friendObject)->m_shotObj->transform().position();
  }

  // Live objects named so (copies of a template are "<root>(Clone)").
  std::vector<GameObject*> Named(const std::string& name) {
    std::vector<GameObject*> out;
    for (GameObject* go : engine.world().AllObjects())
      if (go->name() == name && !go->destroyPending()) out.push_back(go);
    return out;
  }

 private:
  int kinds_ = 0;
};

}  // namespace mamori::test

#include "debug/mbDebugForceClear.h"

#include <vector>

#include "battle/mbEnemyGenerator.h"
#include "battle/mbInGameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/World.h"

namespace mamori {

void mbDebugForceClear::Start() { m_gm = world().FindObjectOfType<mbInGameManager>(); }

void mbDebugForceClear::ForceClear() {
  mbInGameManager* gm = m_gm.Get();
  if (!gm || gm->m_isClear) return;
  gm->Clear();
  // Refused when the battle is already lost.
  if (gm->m_isClear) EndBattle();
}

// A real clear comes when every wave is sent and nobody is left: the forced
// one stops the waves and takes what is still on the field away, so nothing
// arrives later to pass the goal under the clear panel.
void mbDebugForceClear::EndBattle() {
  if (mbInGameManager* gm = m_gm.Get())
    if (mbEnemyGenerator* generator = gm->GetComponent<mbEnemyGenerator>()) {
      generator->StopAllRoutines();
      generator->SetEnabled(false);  // its countdown stops too
      for (GameObject* ufo : generator->Ufos()) engine().Destroy(ufo);
    }
  std::vector<GameObject*> enemies;
  world().FindAllWithTag("Enemy", enemies);
  for (GameObject* enemy : enemies) engine().Destroy(enemy);
}

}  // namespace mamori

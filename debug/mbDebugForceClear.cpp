/*
 * Finds the battle controller once at start and passes each press on to its Clear.
 */
#include "debug/mbDebugForceClear.h"

#include "battle/mbInGameManager.h"
#include "platform/core/World.h"

namespace mamori {

void mbDebugForceClear::Start() { m_gm = world().FindObjectOfType<mbInGameManager>(); }

void mbDebugForceClear::ForceClear() {
  if (mbInGameManager* gm = m_gm.Get()) gm->Clear();
}

}  // namespace mamori

/*
 * Folds one frame's battle state after another, byte by byte, into a single running 64-bit number.
 * AddFrame reads the world through the engine and sends its values through the typed Mix overloads
 * and MixCount, which end in the byte-wise Mix. Each step depends on the number so far, so the
 * order of the calls is part of the result: moving, adding or dropping one changes the digest.
 */
#include "battle/BattleHash.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <vector>

#include "battle/mbBattleMainCanvasRoot.h"
#include "battle/mbEnemyBehaviour.h"
#include "battle/mbEnemyGenerator.h"
#include "battle/mbInGameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"

namespace mamori {

// Bytes go in as they lie in memory, so a multi-byte value depends on the machine's byte order.
// The xor must come before the multiply; swapped, the digests would differ.
void BattleHash::Mix(const void* data, size_t size) {
  const auto* bytes = static_cast<const unsigned char*>(data);
  for (size_t i = 0; i < size; ++i) {
    h_ ^= bytes[i];
    h_ *= 0x100000001b3ull;  // FNV-1a prime
  }
}

void BattleHash::Mix(float v) {
  // Machines make NaNs of different signs and payloads.
  const float canonical = std::isnan(v) ? std::numeric_limits<float>::quiet_NaN() : v;
  Mix(&canonical, sizeof canonical);
}

void BattleHash::AddFrame(Engine& engine) {
  World& world = engine.world();
  Mix(engine.time().time());
  if (GameObject* go = world.Find("InGameManager")) {
    if (auto* m = go->GetComponent<mbInGameManager>()) {
      Mix(m->m_life);
      Mix(m->m_cost);
      Mix(m->m_breakThroughEnemyCount);
      Mix(m->m_isClear);
      if (mbBattleMainCanvasRoot* root = m->m_bmcr.Get()) Mix(root->tempGetMameNum);
    }
    if (auto* g = go->GetComponent<mbEnemyGenerator>()) {
      Mix(g->m_remainingWaveNum);
      Mix(g->IsLastEnemyGenerate());
      const std::vector<GameObject*> ufos = g->Ufos();
      // The count goes in ahead of the positions, so even an empty list leaves its mark.
      MixCount(ufos.size());
      for (GameObject* ufo : ufos) {
        const glm::vec3 p = ufo->transform().position();
        Mix(p.x);
        Mix(p.y);
        Mix(p.z);
        Mix(ufo->destroyPending());
      }
    }
  }
  std::vector<GameObject*> enemies;
  world.FindAllWithTag("Enemy", enemies);
  MixCount(enemies.size());
  for (GameObject* e : enemies) {
    const glm::vec3 p = e->transform().position();
    Mix(p.x);
    Mix(p.y);
    Mix(p.z);
    if (auto* b = e->GetComponent<mbEnemyBehaviour>()) Mix(b->m_hp);
  }
  // Everything else the seed decides (bean draws, particles) shows in the
  // generator's state; a copy is drawn from so the battle's own is untouched.
  Random state = engine.random();
  Mix(state.NextU32());
  Mix(state.NextU32());
  Mix(state.NextU32());
  Mix(state.NextU32());
}

std::string BattleHash::hex() const {
  // Room for 16 digits and the closing zero.
  char buf[17];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h_));
  return buf;
}

}  // namespace mamori

#pragma once
// The battle's pure rules: the rank of a clear, the secret stage's rank
// test, the number of beans an enemy drops and the bonus for calling a wave early.
#include <algorithm>
#include <string>

#include "battle/SecretStage.h"
#include "game/ClearRank.h"

namespace mamori {

// 0 break-throughs rank S, 1-2 A, 3-4 B, 5-6 C, 7 or more D.
constexpr ClearRank RankFromBreakThroughs(int count) {
  if (count <= 0) return ClearRank::S;
  if (count <= 2) return ClearRank::A;
  if (count <= 4) return ClearRank::B;
  if (count <= 6) return ClearRank::C;
  return ClearRank::D;
}

// The exact rank, not "at least": an S clear does not open a stage that needs A.
inline bool UnlocksSecretStage(const SecretStage& secret, ClearRank rank) {
  return !secret.m_unlockStageName.empty() && static_cast<int>(secret.m_needClearRank) == static_cast<int>(rank);
}

// A drop happens when the draw (0-99) is at most 50.
constexpr bool BeanDropHappens(int draw) { return draw <= 50; }

// hp / 100 in single precision, truncated, at least 1.
inline int BeanDropCount(float maxHp) {
  float n = std::max(maxHp * 0.01f, 1.0f);
  return static_cast<int>(n);
}

// A wave called before its time pays 2 cost for each whole second it had left.
inline constexpr int kCallEarlyCostPerSecond = 2;
inline int CallEarlyBonus(float secondsLeft) {
  if (!(secondsLeft >= 1)) return 0;  // NaN too
  return static_cast<int>(std::min(secondsLeft, 1e6f)) * kCallEarlyCostPerSecond;
}

}  // namespace mamori

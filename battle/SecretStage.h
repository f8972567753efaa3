#pragma once
// The secret stage a clear may unlock, and the exact rank it takes.
// Plain authored data, read from the stage file.
#include <string>

namespace mamori {

struct SecretStage {
  enum class NeedClearRank : int { S = 0, A = 1, B = 2, C = 3, D = 4 };

  std::string m_unlockStageName;  // empty: no secret stage
  NeedClearRank m_needClearRank = NeedClearRank::S;
};

}  // namespace mamori

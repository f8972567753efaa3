#pragma once
// The stage scene last lost in this run; the battle controller writes it as
// mbInGameManager::s_lastStageScene and Retry reads it. Kept here, below both.
#include <string>

namespace mamori {

struct LastStage {
  static inline std::string s_lastStageScene;
};

}  // namespace mamori

#pragma once
// What one enhancement of a placed friend costs and gives, in single
// precision: the power grows by a fifth, rounded down; the price grows with
// the power and with the enhancements already made. Pure functions.
#include <cmath>

namespace mamori {

inline float EnhancedAtkPower(float atkPower) { return std::floor(atkPower * 1.2f); }

// `enhanceCount` is the friend's count before this enhancement (1 to 5).
inline int EnhancePrice(float atkPower, int enhanceCount, int defaultCost) {
  return static_cast<int>(std::floor(atkPower * static_cast<float>(enhanceCount) + static_cast<float>(defaultCost)));
}

}  // namespace mamori

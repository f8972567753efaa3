#pragma once
// What one enhancement of a placed friend costs and gives, in single
// precision: the power grows by a fifth, rounded down; the price grows with
// the power and with the enhancements already made; a sale gives half back.
// Pure functions.
#include <cmath>

namespace mamori {

inline float EnhancedAtkPower(float atkPower) { return std::floor(atkPower * 1.2f); }

// `enhanceCount` is the friend's count before this enhancement (1 to 5).
inline int EnhancePrice(float atkPower, int enhanceCount, int defaultCost) {
  return static_cast<int>(std::floor(atkPower * static_cast<float>(enhanceCount) + static_cast<float>(defaultCost)));
}

// Selling a placed friend gives back half of what was paid for it and its
// enhancements, rounded down.
inline int SellRefund(int paidCost) { return paidCost > 0 ? paidCost / 2 : 0; }

}  // namespace mamori

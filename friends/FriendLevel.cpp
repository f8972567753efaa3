#include "friends/FriendLevel.h"

#include <cmath>

namespace mamori {

float LevelAtkPower(float basePower, int level) {
  if (level == 1) return basePower;
  const double base = basePower;
  const float raised = static_cast<float>(base * 0.1 * level + base);
  // std::round takes halves away from zero, as the two-decimal rule asks.
  return static_cast<float>(std::round(static_cast<double>(raised) * 100.0) / 100.0);
}

}  // namespace mamori

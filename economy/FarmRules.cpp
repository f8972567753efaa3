/*
 * Turns the seconds left into a picture count and a clock label, and a random draw into a harvest
 * size.
 */
#include "economy/FarmRules.h"

#include <cmath>
#include <cstdio>

namespace mamori {

int MameGraphicCount(int s) {
  if (s > 750) return 1;
  if (s > 600) return 2;
  if (s > 450) return 3;
  if (s > 300) return 4;
  if (s > 150) return 5;
  return 6;
}

std::string RemainingTimeText(double remainingSeconds) {
  // Whole seconds, cut toward zero as a time span's components are.
  const double whole = std::trunc(remainingSeconds);
  // The cap of 5999 minutes, 359940 s, keeps the cast in range; a negative or NaN time gives 0.
  const long long total = whole > 0 ? static_cast<long long>(std::fmin(whole, 5999.0 * 60)) : 0;
  char text[32];
  std::snprintf(text, sizeof text, "%02lld:%02lld", total / 60, total % 60);
  return text;
}

int HarvestAmount(float draw) { return static_cast<int>(draw * 500.0f); }

}  // namespace mamori

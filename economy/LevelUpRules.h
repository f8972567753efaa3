#pragma once
// What the level-up room shows and charges for a kind at a level: the levels,
// the attack powers (the battle's own rule), the price of the next level. Pure.
#include <string>

namespace mamori {

inline constexpr int kMaxFriendLv = 99;

// Beans for the level after `level`: floor((base × 5) × level) in single precision.
int LevelUpPrice(float basePower, int level);

// The labels of one page. A stored level outside 1 to 99 (a damaged save) is
// shown and priced as the nearest of them, so it can neither earn beans nor
// buy past the maximum.
struct LevelUpPage {
  int level = 1;        // the level used, 1 to 99
  bool isMax = false;   // at 99: nothing more to buy
  int needMameNum = 0;  // price of the next level (not for sale at the maximum)
  std::string nowLv, nextLv;        // "7", "8"; "MAX"
  std::string nowPower, nextPower;  // shortest decimal; next "MAX" at the maximum
  std::string needMame;             // the price, or "Complete"
};
LevelUpPage LevelUpPageFor(float basePower, int storedLevel);

}  // namespace mamori

/*
 * Computes the price of a level and fills the labels of one level-up page from a kind's base power
 * and stored level.
 */
#include "economy/LevelUpRules.h"

#include <algorithm>
#include <cmath>

#include "friends/DecimalText.h"
#include "friends/FriendLevel.h"

namespace mamori {

int LevelUpPrice(float basePower, int level) {
  // A base power of 2.5 at level 7 gives 12.5 × 7 = 87.5, charged as 87.
  const float price = (basePower * 5.0f) * static_cast<float>(level);
  return static_cast<int>(std::floor(price));
}

LevelUpPage LevelUpPageFor(float basePower, int storedLevel) {
  LevelUpPage page;
  page.level = std::clamp(storedLevel, 1, kMaxFriendLv);
  page.isMax = page.level == kMaxFriendLv;
  const int L = page.level;
  // The power a battle gives the kind at that level, level 1 included.
  page.nowPower = ShortestDecimal(LevelAtkPower(basePower, L));
  page.needMameNum = LevelUpPrice(basePower, L);
  if (page.isMax) {
    page.nowLv = page.nextLv = "MAX";
    page.nextPower = "MAX";
    page.needMame = "Complete";
    return page;
  }
  page.nowLv = std::to_string(L);
  // At level 98 the next level already reads "MAX", but it is still for sale, so power and price
  // stay numbers.
  page.nextLv = L + 1 == kMaxFriendLv ? "MAX" : std::to_string(L + 1);
  page.nextPower = ShortestDecimal(LevelAtkPower(basePower, L + 1));
  page.needMame = std::to_string(page.needMameNum);
  return page;
}

}  // namespace mamori

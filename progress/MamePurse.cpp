/*
 * Adds beans to the saved count as far as its 32-bit limit allows.
 */
#include "progress/MamePurse.h"

#include <algorithm>
#include <limits>

#include "progress/save.h"

namespace mamori {

MamePayment PayMame(int64_t beans) {
  if (beans <= 0) return {};
  // With 2147483640 saved the room is 7, so 10 beans pay 7 and report full.
  const int64_t room = std::numeric_limits<int32_t>::max() - int64_t{save::Load_MameNum()};
  const int paid = static_cast<int>(std::clamp<int64_t>(beans, 0, room));
  if (paid > 0) save::IncrementMame(paid);
  return {paid, paid < beans};
}

}  // namespace mamori

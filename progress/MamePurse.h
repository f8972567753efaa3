#pragma once
// Paying beans into the player's count, which is a 32-bit number: what fits
// under its limit is added, and the caller learns how much that was, so that
// what a screen shows is what was paid.
#include <cstdint>

namespace mamori {

struct MamePayment {
  int paid = 0;       // what the count took
  bool full = false;  // some of it did not fit: the count is at its limit now
};

// Adds up to `beans` (none when negative), unflushed.
MamePayment PayMame(int64_t beans);

}  // namespace mamori

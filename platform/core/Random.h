#pragma once
// The engine's one random source. Seeded, and the same on every machine
// (xoshiro128** with our own range mapping), so a seed replays a battle.
#include <cstdint>

namespace mamori {

class Random {
 public:
  explicit Random(uint64_t seed = 1) { Seed(seed); }
  void Seed(uint64_t seed);

  uint32_t NextU32();
  // Whole number in [lo, hiExclusive); lo when the range is empty.
  int Range(int lo, int hiExclusive);
  // Real number in [lo, hiInclusive].
  float Range(float lo, float hiInclusive);
  // Real number in [0, 1].
  float Value() { return Range(0.0f, 1.0f); }

 private:
  uint32_t s_[4];
};

}  // namespace mamori

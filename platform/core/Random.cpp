/*
 * Turns a 64-bit seed into four 32-bit words and steps them to draw numbers. Both ranges draw from
 * that one stream, so one extra or missing call shifts every later value. An integer draw takes
 * two words, a float draw one, and an empty integer range none.
 */
#include "platform/core/Random.h"

namespace mamori {
namespace {
uint64_t SplitMix(uint64_t& x) {
  uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}
uint32_t Rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }
}  // namespace

void Random::Seed(uint64_t seed) {
  uint64_t x = seed;
  uint64_t a = SplitMix(x), b = SplitMix(x);
  s_[0] = static_cast<uint32_t>(a);
  s_[1] = static_cast<uint32_t>(a >> 32);
  s_[2] = static_cast<uint32_t>(b);
  s_[3] = static_cast<uint32_t>(b >> 32);
}

uint32_t Random::NextU32() {
  const uint32_t result = Rotl(s_[1] * 5, 7) * 9;
  const uint32_t t = s_[1] << 9;
  s_[2] ^= s_[0];
  s_[3] ^= s_[1];
  s_[1] ^= s_[2];
  s_[0] ^= s_[3];
  s_[2] ^= t;
  s_[3] = Rotl(s_[3], 11);
  return result;
}

int Random::Range(int lo, int hiExclusive) {
  if (hiExclusive <= lo) return lo;
  // Widened before subtracting, since the full int range would overflow an int. For Range(3, 7)
  // the span is 4, and r = 2^63 picks 2, giving 5.
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(hiExclusive) - lo);
  // Multiply-shift over 64 bits: unbiased enough for a game and branch free.
  uint64_t r = (static_cast<uint64_t>(NextU32()) << 32 | NextU32());
  uint64_t pick = static_cast<uint64_t>((static_cast<unsigned __int128>(r) * span) >> 64);
  return static_cast<int>(static_cast<int64_t>(lo) + static_cast<int64_t>(pick));
}

float Random::Range(float lo, float hiInclusive) {
  // 24 bits over [0, 2^24] inclusive so that both ends can come out.
  uint32_t r = NextU32() % ((1u << 24) + 1);
  // The largest remainder, 16777216, gives exactly 1.
  float t = static_cast<float>(r) / static_cast<float>(1u << 24);
  return lo + (hiInclusive - lo) * t;
}

}  // namespace mamori

#include "platform/tween/Oscillation.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/core/Maths.h"

namespace mamori::tween {
namespace {

// A point of the shake pattern in [-1,1]: a stateless hash, so shakes never
// draw from the game's random stream.
float Knot(uint32_t seed, uint32_t index, uint32_t axis) {
  uint32_t x = seed * 0x9E3779B1u ^ (index + 1) * 0x85EBCA77u ^ (axis + 1) * 0xC2B2AE3Du;
  x ^= x >> 16;
  x *= 0x7FEB352Du;
  x ^= x >> 15;
  x *= 0x846CA68Bu;
  x ^= x >> 16;
  return static_cast<float>(x >> 8) / static_cast<float>(1u << 23) - 1.0f;
}

}  // namespace

float PunchFactor(float t, int vibrato, float elasticity) {
  if (!(t > 0) || t >= 1) return 0;
  float s = maths::Sin(std::numbers::pi_v<float> * static_cast<float>(std::max(vibrato, 1)) * t);
  if (s < 0) s *= std::clamp(elasticity, 0.0f, 1.0f);
  return s * (1 - t);
}

glm::vec3 ShakeOffset(uint32_t seed, float t, int vibrato) {
  if (!(t > 0) || t >= 1) return glm::vec3(0);
  int n = std::max(vibrato, 1) + 1;  // segments; the first and last points are zero
  float x = t * static_cast<float>(n);
  int i = std::min(static_cast<int>(x), n - 1);
  float f = x - static_cast<float>(i);
  glm::vec3 out;
  for (uint32_t axis = 0; axis < 3; ++axis) {
    float a = i == 0 ? 0 : Knot(seed, static_cast<uint32_t>(i), axis);
    float b = i + 1 == n ? 0 : Knot(seed, static_cast<uint32_t>(i + 1), axis);
    out[static_cast<int>(axis)] = a + (b - a) * f;
  }
  return out * (1 - t);
}

}  // namespace mamori::tween

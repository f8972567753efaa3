/*
 * Evaluate settles the ends itself and passes only progress strictly between 0 and 1 to Curve,
 * which picks the formula. Most "out" curves are the "in" curve turned round, 1 - f(1 - t), and
 * the "in-out" ones join two half-size pieces at t = 0.5. The name table serves both directions,
 * EaseName by index and ParseEase by search.
 */
#include "platform/tween/Ease.h"

#include <cmath>
#include <numbers>

#include "platform/core/Maths.h"

namespace mamori::tween {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kBack = 1.70158f;
constexpr float kBackInOut = kBack * 1.525f;

float Power(float t, int n) {
  float r = 1;
  for (int i = 0; i < n; ++i) r *= t;
  return r;
}
float InPow(float t, int n) { return Power(t, n); }
float OutPow(float t, int n) { return 1 - Power(1 - t, n); }
float InOutPow(float t, int n) {
  return t < 0.5f ? Power(2 * t, n) / 2 : 1 - Power(2 - 2 * t, n) / 2;
}

// Four parabolas of the same steepness. As n is d squared, the first reaches 1 at t = 1/d; each
// later one is shifted to its own lowest point and raised so that neighbours meet at 1. At t = 2/d
// the second has 0.25 + 0.75 = 1.
float OutBounce(float t) {
  constexpr float n = 7.5625f;
  constexpr float d = 2.75f;
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

// Expects t inside (0,1): the circular curves would take the root of a negative number outside it,
// and some formulas miss the exact ends.
float Curve(EaseType type, float t) {
  using E = EaseType;
  switch (type) {
    case E::Linear: return t;
    case E::InQuad: return InPow(t, 2);
    case E::OutQuad: return OutPow(t, 2);
    case E::InOutQuad: return InOutPow(t, 2);
    case E::InCubic: return InPow(t, 3);
    case E::OutCubic: return OutPow(t, 3);
    case E::InOutCubic: return InOutPow(t, 3);
    case E::InQuart: return InPow(t, 4);
    case E::OutQuart: return OutPow(t, 4);
    case E::InOutQuart: return InOutPow(t, 4);
    case E::InQuint: return InPow(t, 5);
    case E::OutQuint: return OutPow(t, 5);
    case E::InOutQuint: return InOutPow(t, 5);
    case E::InSine: return 1 - maths::Cos(t * kPi / 2);
    case E::OutSine: return maths::Sin(t * kPi / 2);
    case E::InOutSine: return (1 - maths::Cos(kPi * t)) / 2;
    // At t = 0 this would be 2^-10, about 0.001, which is why Evaluate returns the start itself.
    case E::InExpo: return maths::Exp2(10 * t - 10);
    case E::OutExpo: return 1 - maths::Exp2(-10 * t);
    case E::InOutExpo:
      return t < 0.5f ? maths::Exp2(20 * t - 10) / 2 : (2 - maths::Exp2(10 - 20 * t)) / 2;
    case E::InCirc: return 1 - std::sqrt(1 - t * t);
    case E::OutCirc: return std::sqrt(1 - (t - 1) * (t - 1));
    case E::InOutCirc:
      return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2
                      : (std::sqrt(1 - (2 - 2 * t) * (2 - 2 * t)) + 1) / 2;
    // Dips below zero first: t = 0.5 gives about 0.338 - 0.425 = -0.088. OutBack mirrors this and
    // rises to about 1.088 there.
    case E::InBack: return (kBack + 1) * t * t * t - kBack * t * t;
    case E::OutBack: {
      float u = t - 1;
      return 1 + (kBack + 1) * u * u * u + kBack * u * u;
    }
    case E::InOutBack: {
      float u = 2 * t;
      if (t < 0.5f) return u * u * ((kBackInOut + 1) * u - kBackInOut) / 2;
      u -= 2;
      return (u * u * ((kBackInOut + 1) * u + kBackInOut) + 2) / 2;
    }
    case E::InElastic:
      // The sine repeats every 0.3 of progress while the power of two makes it grow.
      return -maths::Exp2(10 * t - 10) * maths::Sin((10 * t - 10.75f) * (2 * kPi / 3));
    case E::OutElastic:
      return maths::Exp2(-10 * t) * maths::Sin((10 * t - 0.75f) * (2 * kPi / 3)) + 1;
    case E::InOutElastic: {
      // Shared by both halves. At t = 0.5 the sine is -1, so either branch gives 0.5 and the curve
      // has no jump.
      float s = maths::Sin((20 * t - 11.125f) * (2 * kPi / 4.5f));
      return t < 0.5f ? -maths::Exp2(20 * t - 10) * s / 2 : maths::Exp2(10 - 20 * t) * s / 2 + 1;
    }
    case E::InBounce: return 1 - OutBounce(1 - t);
    case E::OutBounce: return OutBounce(t);
    case E::InOutBounce:
      return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
  }
  // A type outside the enum eases linearly.
  return t;
}

// Must stay in the order of EaseType, since positions here are cast to and from its values.
constexpr std::string_view kNames[kEaseTypeCount] = {
    "linear",
    "inQuad",    "outQuad",    "inOutQuad",
    "inCubic",   "outCubic",   "inOutCubic",
    "inQuart",   "outQuart",   "inOutQuart",
    "inQuint",   "outQuint",   "inOutQuint",
    "inSine",    "outSine",    "inOutSine",
    "inExpo",    "outExpo",    "inOutExpo",
    "inCirc",    "outCirc",    "inOutCirc",
    "inBack",    "outBack",    "inOutBack",
    "inElastic", "outElastic", "inOutElastic",
    "inBounce",  "outBounce",  "inOutBounce",
};

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  // Folds ASCII letters only, so the result does not depend on the locale.
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  for (size_t i = 0; i < a.size(); ++i)
    if (lower(a[i]) != lower(b[i])) return false;
  return true;
}

}  // namespace

float Evaluate(EaseType type, float t) {
  // Written so that NaN lands on the start too.
  if (!(t > 0)) return 0;
  if (t >= 1) return 1;
  return Curve(type, t);
}

std::string_view EaseName(EaseType type) {
  int i = static_cast<int>(type);
  // The range check guards the table against values cast from a bad number; "?" is not a name
  // ParseEase accepts.
  return i >= 0 && i < kEaseTypeCount ? kNames[i] : std::string_view("?");
}

std::optional<EaseType> ParseEase(std::string_view name) {
  for (int i = 0; i < kEaseTypeCount; ++i)
    if (SameIgnoringCase(kNames[i], name)) return static_cast<EaseType>(i);
  return std::nullopt;
}

}  // namespace mamori::tween

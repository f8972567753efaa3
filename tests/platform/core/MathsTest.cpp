/*
 * Holds the functions of maths to three standards: closeness to the C library's double results,
 * exact values at special inputs, and identical bits on every build. ManyScales supplies most of
 * the inputs and UlpsApart measures the distance between two floats in representable steps, so one
 * bound fits tiny and huge results alike. Where the sign of zero matters, results are compared
 * through Bits, because == takes -0 and +0 as equal. The pinned hashes at the end depend on the
 * exact inputs as well as on the functions.
 */
#include "platform/core/Maths.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

namespace mamori {
namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// How many floats lie between a and b (0 when equal, both NaN counts as equal).
int64_t UlpsApart(float a, float b) {
  // NaN against a number is the greatest distance, so it fails every bound.
  if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b) ? 0 : INT64_MAX;
  // Maps floats to integers in numeric order. The bits of negative floats, read as integers, run
  // backwards, and subtracting them from INT32_MIN turns them round: -0 (0x80000000) becomes 0,
  // the same as +0, and the next float below it (0x80000001) becomes -1. The result is 64 bits
  // wide so that the difference of two far ends cannot overflow.
  auto ordered = [](float f) {
    const int32_t i = std::bit_cast<int32_t>(f);
    return i < 0 ? static_cast<int64_t>(INT32_MIN) - i : static_cast<int64_t>(i);
  };
  const int64_t d = ordered(a) - ordered(b);
  return d < 0 ? -d : d;
}

// Eight hex digits, so that a failed comparison prints something readable; -0 gives 80000000 and
// +0 gives 00000000.
std::string Bits(float f) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%08x", std::bit_cast<uint32_t>(f));
  return buf;
}

// Inputs over many scales: a fine sweep near zero, a coarse one far out, and
// every power of two with its neighbours.
std::vector<float> Sweep(float lo, float hi, int steps) {
  // Gives steps + 1 values with both ends included; steps is a divisor and must not be 0.
  std::vector<float> out;
  for (int i = 0; i <= steps; ++i) out.push_back(lo + (hi - lo) * static_cast<float>(i) / static_cast<float>(steps));
  return out;
}
std::vector<float> ManyScales() {
  // The steps are 0.001 here and 0.2 in the wider sweep below.
  std::vector<float> out = Sweep(-10, 10, 20000);
  for (float f : Sweep(-2000, 2000, 20000)) out.push_back(f);
  // Starts below 2^-126, the smallest normal float, so denormals are covered. At e = 127 the last
  // factor gives the largest float; its upper neighbour is infinity and is left out.
  for (int e = -140; e <= 127; ++e)
    for (float m : {1.0f, 1.2345678f, 1.5f, 1.9999999f}) {
      const float f = std::ldexp(m, e);
      if (std::isfinite(f)) {
        out.push_back(f);
        out.push_back(-f);
        if (const float next = std::nextafter(f, kInf); std::isfinite(next)) out.push_back(next);
      }
    }
  return out;
}

// One row of the comparison: a function, its reference and the range of inputs, both ends
// included.
struct Against {
  const char* name;
  std::function<float(float)> ours;
  std::function<double(double)> exact;  // the C library in double, rounded once to float
  float lo, hi;                         // where the comparison makes sense
};

TEST(MathsTest, OneArgumentFunctionsAreWithinAnUlpOfTheTrueValue) {
  const Against cases[] = {
      {"Sin", maths::Sin, [](double x) { return std::sin(x); }, -kInf, kInf},
      {"Cos", maths::Cos, [](double x) { return std::cos(x); }, -kInf, kInf},
      {"Asin", maths::Asin, [](double x) { return std::asin(x); }, -1, 1},
      {"Exp2", maths::Exp2, [](double x) { return std::exp2(x); }, -160, 130},
      {"Log2", maths::Log2, [](double x) { return std::log2(x); }, 0, kInf},
  };
  std::vector<float> inputs = ManyScales();
  // ManyScales has only steps of 0.001 across most of -1 to 1, the whole range of Asin, so this
  // adds steps of 0.0001.
  for (float f : Sweep(-1, 1, 20000)) inputs.push_back(f);
  for (const Against& c : cases) {
    SCOPED_TRACE(c.name);
    int64_t worst = 0;
    float worstAt = 0;
    for (float x : inputs) {
      // Log2 is compared at 0 too, since the bounds are inclusive: both sides give minus infinity
      // there and lie 0 apart. The negated form would also skip a NaN.
      if (!(x >= c.lo && x <= c.hi)) continue;
      const float want = static_cast<float>(c.exact(x));
      const int64_t apart = UlpsApart(c.ours(x), want);
      // Only the worst input is kept, so a failure gives one message per function instead of
      // thousands.
      if (apart > worst) worst = apart, worstAt = x;
    }
    EXPECT_LE(worst, 1) << "at " << worstAt << ": " << c.ours(worstAt) << " for " << c.exact(worstAt);
  }
}

TEST(MathsTest, TwoArgumentFunctionsAreWithinAnUlpOfTheTrueValue) {
  struct Case {
    const char* name;
    std::function<float(float, float)> ours;
    std::function<double(double, double)> exact;
    // Makes the first argument positive by fabs. Pow needs it, as a negative base gives NaN for
    // any finite exponent that is not whole; whole exponents of negative bases are checked among
    // the ends below.
    bool positiveFirst;
  };
  const Case cases[] = {
      {"Atan2", maths::Atan2, [](double y, double x) { return std::atan2(y, x); }, false},
      {"Hypot", maths::Hypot, [](double x, double y) { return std::hypot(x, y); }, false},
      {"Pow", maths::Pow, [](double x, double y) { return std::pow(x, y); }, true},
  };
  std::vector<float> a;
  for (float f : Sweep(-3, 3, 120)) a.push_back(f);
  // Adds magnitudes from 1.37 * 2^-60 to 1.37 * 2^59 in both signs, so that pairs of very unequal
  // size occur.
  for (int e = -60; e <= 60; e += 7) a.push_back(std::ldexp(1.37f, e)), a.push_back(-std::ldexp(1.37f, e));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int64_t worst = 0;
    float worstA = 0, worstB = 0;
    for (float p : a)
      for (float q : a) {
        const float first = c.positiveFirst ? std::fabs(p) : p;
        const float want = static_cast<float>(c.exact(first, q));
        // Skips overflow, NaN and results near or below the smallest normal float, about 1.18e-38,
        // where an ulp is no longer a fixed share of the value. An exact 0 is still compared.
        if (!std::isfinite(want) || (want != 0 && std::fabs(want) < 1e-37f)) continue;
        const int64_t apart = UlpsApart(c.ours(first, q), want);
        if (apart > worst) worst = apart, worstA = first, worstB = q;
      }
    EXPECT_LE(worst, 1) << "at (" << worstA << ", " << worstB << ")";
  }
}

TEST(MathsTest, SineAndCosineKeepTheirIdentities) {
  for (float x : ManyScales()) {
    float s, c;
    maths::SinCos(x, s, c);
    // SinCos must match the separate functions to the bit, so callers may swap one for the other
    // without changing results.
    ASSERT_EQ(Bits(s), Bits(maths::Sin(x))) << x;
    ASSERT_EQ(Bits(c), Bits(maths::Cos(x))) << x;
    // The squares are summed in double, so the tolerance is there for the rounding of s and c to
    // float.
    ASSERT_NEAR(static_cast<double>(s) * s + static_cast<double>(c) * c, 1.0, 3e-7) << x;
    ASSERT_EQ(Bits(maths::Sin(-x)), Bits(-s)) << "odd at " << x;
    ASSERT_EQ(Bits(maths::Cos(-x)), Bits(c)) << "even at " << x;
    ASSERT_LE(std::fabs(s), 1.0f);
    ASSERT_LE(std::fabs(c), 1.0f);
  }
}

// The values the C library gives at the ends, bit for bit (signs of zero too).
TEST(MathsTest, EndsAndSignsOfZeroAreTheCLibrarys) {
  struct Case {
    const char* what;
    float ours, libc;
  };
  // The float nearest to pi is off by about 9e-8, but the cosine there differs from -1 by only
  // about 4e-15, which rounds to exactly -1. The sine at pi / 2 rounds to 1 in the same way.
  const float pi = std::numbers::pi_v<float>;
  const Case cases[] = {
      {"Sin(+0)", maths::Sin(0.0f), 0.0f},
      {"Sin(-0)", maths::Sin(-0.0f), -0.0f},
      {"Cos(-0)", maths::Cos(-0.0f), 1.0f},
      {"Sin(inf)", maths::Sin(kInf), kNaN},
      {"Cos(-inf)", maths::Cos(-kInf), kNaN},
      {"Sin(NaN)", maths::Sin(kNaN), kNaN},
      {"Sin(pi/2)", maths::Sin(pi / 2), 1.0f},
      {"Cos(pi)", maths::Cos(pi), -1.0f},
      {"Atan2(+0, +0)", maths::Atan2(0.0f, 0.0f), std::atan2(0.0f, 0.0f)},
      {"Atan2(-0, +0)", maths::Atan2(-0.0f, 0.0f), std::atan2(-0.0f, 0.0f)},
      {"Atan2(+0, -0)", maths::Atan2(0.0f, -0.0f), std::atan2(0.0f, -0.0f)},
      {"Atan2(-0, -0)", maths::Atan2(-0.0f, -0.0f), std::atan2(-0.0f, -0.0f)},
      {"Atan2(+0, -1)", maths::Atan2(0.0f, -1.0f), std::atan2(0.0f, -1.0f)},
      {"Atan2(-0, -1)", maths::Atan2(-0.0f, -1.0f), std::atan2(-0.0f, -1.0f)},
      {"Atan2(-0, 1)", maths::Atan2(-0.0f, 1.0f), std::atan2(-0.0f, 1.0f)},
      {"Atan2(1, 0)", maths::Atan2(1.0f, 0.0f), std::atan2(1.0f, 0.0f)},
      {"Atan2(-1, -0)", maths::Atan2(-1.0f, -0.0f), std::atan2(-1.0f, -0.0f)},
      {"Atan2(1, 1)", maths::Atan2(1.0f, 1.0f), std::atan2(1.0f, 1.0f)},
      {"Atan2(1, -1)", maths::Atan2(1.0f, -1.0f), std::atan2(1.0f, -1.0f)},
      {"Atan2(-1, -1)", maths::Atan2(-1.0f, -1.0f), std::atan2(-1.0f, -1.0f)},
      {"Atan2(inf, inf)", maths::Atan2(kInf, kInf), std::atan2(kInf, kInf)},
      {"Atan2(-inf, -inf)", maths::Atan2(-kInf, -kInf), std::atan2(-kInf, -kInf)},
      {"Atan2(1, -inf)", maths::Atan2(1.0f, -kInf), std::atan2(1.0f, -kInf)},
      {"Atan2(-1, inf)", maths::Atan2(-1.0f, kInf), std::atan2(-1.0f, kInf)},
      {"Atan2(-inf, 1)", maths::Atan2(-kInf, 1.0f), std::atan2(-kInf, 1.0f)},
      {"Atan2(NaN, 1)", maths::Atan2(kNaN, 1.0f), kNaN},
      {"Asin(1)", maths::Asin(1.0f), std::asin(1.0f)},
      {"Asin(-1)", maths::Asin(-1.0f), std::asin(-1.0f)},
      {"Asin(-0)", maths::Asin(-0.0f), -0.0f},
      {"Asin(1.5)", maths::Asin(1.5f), kNaN},
      {"Exp2(0)", maths::Exp2(0.0f), 1.0f},
      {"Exp2(-inf)", maths::Exp2(-kInf), 0.0f},
      {"Exp2(inf)", maths::Exp2(kInf), kInf},
      {"Exp2(128)", maths::Exp2(128.0f), kInf},
      {"Exp2(-149)", maths::Exp2(-149.0f), std::exp2(-149.0f)},
      {"Exp2(-151)", maths::Exp2(-151.0f), 0.0f},
      {"Log2(1)", maths::Log2(1.0f), 0.0f},
      {"Log2(0)", maths::Log2(0.0f), -kInf},
      {"Log2(-0)", maths::Log2(-0.0f), -kInf},
      {"Log2(-1)", maths::Log2(-1.0f), kNaN},
      {"Log2(inf)", maths::Log2(kInf), kInf},
      {"Pow(2, 10)", maths::Pow(2, 10), 1024},
      {"Pow(0.5, 0)", maths::Pow(0.5f, 0), 1},
      {"Pow(NaN, 0)", maths::Pow(kNaN, 0), 1},
      {"Pow(1, NaN)", maths::Pow(1, kNaN), 1},
      {"Pow(0, 0.5)", maths::Pow(0, 0.5f), 0},
      {"Pow(0, -1)", maths::Pow(0, -1), kInf},
      {"Pow(-0, 3)", maths::Pow(-0.0f, 3), -0.0f},
      {"Pow(-0, -3)", maths::Pow(-0.0f, -3), -kInf},
      {"Pow(-2, 3)", maths::Pow(-2, 3), -8},
      {"Pow(-1, 3)", maths::Pow(-1, 3), -1},
      {"Pow(-1, -2)", maths::Pow(-1, -2), 1},
      {"Pow(-2, 0.5)", maths::Pow(-2, 0.5f), kNaN},
      {"Pow(-1, inf)", maths::Pow(-1, kInf), 1},
      {"Pow(0.5, inf)", maths::Pow(0.5f, kInf), 0},
      {"Pow(2, -inf)", maths::Pow(2, -kInf), 0},
      {"Pow(inf, -1)", maths::Pow(kInf, -1), 0},
      {"Pow(-inf, 3)", maths::Pow(-kInf, 3), -kInf},
      {"Hypot(3, 4)", maths::Hypot(3, 4), 5},
      {"Hypot(NaN, inf)", maths::Hypot(kNaN, kInf), kInf},
      {"Hypot(-0, -0)", maths::Hypot(-0.0f, -0.0f), 0},
  };
  // Squares past float's range still give the length.
  EXPECT_LE(UlpsApart(maths::Hypot(2e38f, -1e38f), static_cast<float>(std::hypot(double{2e38f}, double{1e38f}))), 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Any NaN will do, as its sign and payload are not compared; all other values must match in
    // every bit.
    if (std::isnan(c.libc))
      EXPECT_TRUE(std::isnan(c.ours)) << c.ours;
    else
      EXPECT_EQ(Bits(c.ours), Bits(c.libc)) << c.ours << " for " << c.libc;
  }
}

TEST(MathsTest, PowersOfTwoAreExact) {
  // 2^-149 is the smallest denormal and 2^127 the largest power of two below infinity, so the loop
  // covers every power of two a float can hold.
  for (int k = -149; k <= 127; ++k) {
    const float p = std::ldexp(1.0f, k);
    ASSERT_EQ(maths::Exp2(static_cast<float>(k)), p) << k;
    ASSERT_EQ(maths::Log2(p), static_cast<float>(k)) << k;
    ASSERT_EQ(maths::Pow(2, static_cast<float>(k)), p) << k;
  }
}

TEST(MathsTest, LerpIsExactAtItsEndsAndAgreesWithTheStandardOne) {
  const std::vector<float> ends = {-1e6f, -3.5f, -1, -0.0f, 0, 0.25f, 1, 7, 1e6f};
  for (float a : ends)
    for (float b : ends) {
      // EXPECT_EQ on floats lets -0 pass for 0 here; the sign is checked by the bitwise comparison
      // below, whose steps of 1/32 hit 0 and 1 exactly and also run past both ends.
      EXPECT_EQ(maths::Lerp(a, b, 0), a) << a << " " << b;
      EXPECT_EQ(maths::Lerp(a, b, 1), b) << a << " " << b;
      for (float t : Sweep(-0.5f, 1.5f, 64))
        ASSERT_EQ(Bits(maths::Lerp(a, b, t)), Bits(std::lerp(a, b, t))) << a << " " << b << " " << t;
    }
}

TEST(MathsTest, AngleAxisTurnsAsGlmDoes) {
  for (float degrees : {-270.0f, -90.0f, 0.0f, 30.0f, 45.0f, 90.0f, 180.0f, 359.0f}) {
    SCOPED_TRACE(degrees);
    // The axis must have length 1, or the quaternion would not have it either.
    const glm::vec3 axis = glm::normalize(glm::vec3(0.3f, 1, -0.2f));
    const glm::quat ours = maths::AngleAxis(glm::radians(degrees), axis);
    const glm::quat glms = glm::angleAxis(glm::radians(degrees), axis);
    // Comparing by component also fixes the sign: q and -q are the same rotation but would not
    // pass as equal.
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(ours[i], glms[i], 2e-7f);
    EXPECT_NEAR(glm::length(ours), 1.0f, 2e-7f);
  }
}

// The bits of every function over a fixed sweep, folded into one number per
// function: another compiler, library or CPU must give the same numbers.
TEST(MathsTest, GivesTheSameBitsOnEveryBuild) {
  struct Pin {
    const char* name;
    std::function<float(float)> f;
    const char* hash;
  };
  // The scaling in some rows brings more of the inputs to where the function varies: x / 2000 maps
  // the wide sweep onto -1 to 1 for Asin. Inputs beyond that are hashed too, and a NaN goes in
  // with its bits, so here its sign and payload do count.
  const Pin pins[] = {
      {"Sin", maths::Sin, "615ac455eeb21389"},
      {"Cos", maths::Cos, "d93a87fd93aadd28"},
      {"Atan2(x, 0.7)", [](float x) { return maths::Atan2(x, 0.7f); }, "e5b5d0567ff57f32"},
      {"Atan2(-1.3, x)", [](float x) { return maths::Atan2(-1.3f, x); }, "2ff37320f8bae958"},
      {"Asin", [](float x) { return maths::Asin(x / 2000); }, "cbde91d3e2a67b3b"},
      {"Exp2", [](float x) { return maths::Exp2(x / 16); }, "aef731823e3017db"},
      {"Log2", [](float x) { return maths::Log2(std::fabs(x)); }, "78588b058589009e"},
      {"Pow", [](float x) { return maths::Pow(0.135f, x / 100); }, "a4026f63b8313c45"},
      {"Hypot", [](float x) { return maths::Hypot(x, 2.5f); }, "e16101c7112b2e74"},
  };
  // The pinned numbers hold for this exact list: adding, dropping or reordering a value in
  // ManyScales changes the input of every hash.
  const std::vector<float> inputs = ManyScales();
  for (const Pin& p : pins) {
    // A 64-bit FNV-1a hash: each byte is xored in first, then the whole is multiplied, wrapping
    // modulo 2^64. The order of the inputs therefore matters.
    uint64_t h = 0xcbf29ce484222325ull;
    for (float x : inputs) {
      const uint32_t bits = std::bit_cast<uint32_t>(p.f(x));
      // Bytes are taken by shifting, lowest first, so the byte order of the machine does not
      // affect the hash.
      for (int i = 0; i < 4; ++i) {
        h ^= (bits >> (8 * i)) & 0xff;
        h *= 0x100000001b3ull;
      }
    }
    // Sixteen digits and the terminating null; %016 keeps leading zeros, which the pinned strings
    // would need.
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h));
    EXPECT_EQ(std::string(hex), p.hash) << p.name;
  }
}

}  // namespace
}  // namespace mamori

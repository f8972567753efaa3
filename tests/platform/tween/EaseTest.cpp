/*
 * Checks the easing curves as mathematical functions from progress to value. Most tests loop over
 * all curves and test a shared property, such as exact ends, mirror symmetry, range or steady
 * rise, while a table pins single values. SCOPED_TRACE puts the curve's name into any failure,
 * since the loops would otherwise not tell which one broke.
 */
#include "platform/tween/Ease.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace mamori::tween {
namespace {

using E = EaseType;

std::vector<EaseType> AllEases() {
  std::vector<EaseType> all;
  // Relies on the enum values running from 0 without gaps, so a curve added within the count is
  // tested without changes here.
  for (int i = 0; i < kEaseTypeCount; ++i) all.push_back(static_cast<EaseType>(i));
  return all;
}

TEST(EaseTest, EveryEaseStartsAtZeroAndEndsAtOneExactly) {
  for (EaseType e : AllEases()) {
    SCOPED_TRACE(std::string(EaseName(e)));
    // Exact equality on purpose: a tween must land on its target, and a bare formula may miss it.
    // One minus 2 to the power -10 is only about 0.999 at the end of an exponential curve.
    EXPECT_EQ(Evaluate(e, 0.0f), 0.0f);
    EXPECT_EQ(Evaluate(e, 1.0f), 1.0f);
    // Out of range and NaN progress land on the ends too.
    EXPECT_EQ(Evaluate(e, -0.5f), 0.0f);
    EXPECT_EQ(Evaluate(e, 1.5f), 1.0f);
    EXPECT_EQ(Evaluate(e, std::nanf("")), 0.0f);
    // Continuous at the ends: no jump in the first or last step.
    EXPECT_NEAR(Evaluate(e, 1e-5f), 0.0f, 0.01f);
    EXPECT_NEAR(Evaluate(e, 1.0f - 1e-5f), 1.0f, 0.01f);
  }
}

// Values worked out from the usual formulas. OutExpo at 0.5 is 1 - 2^-5 = 0.96875, OutBounce at
// 0.25 is 7.5625 / 16 = 0.47265625, and OutElastic at 0.1 is 1 + 0.5 * sin(30 degrees) = 1.25.
TEST(EaseTest, WellKnownValues) {
  struct Case {
    EaseType ease;
    float t;
    float expected;
  };
  const Case cases[] = {
      {E::Linear, 0.5f, 0.5f},          {E::Linear, 0.25f, 0.25f},
      {E::InQuad, 0.5f, 0.25f},         {E::OutQuad, 0.5f, 0.75f},
      {E::InOutQuad, 0.25f, 0.125f},    {E::InOutQuad, 0.75f, 0.875f},
      {E::InCubic, 0.5f, 0.125f},       {E::OutCubic, 0.5f, 0.875f},
      {E::InQuart, 0.5f, 0.0625f},      {E::InQuint, 0.5f, 0.03125f},
      {E::OutSine, 0.5f, 0.70710678f},  {E::InSine, 0.5f, 0.29289322f},
      {E::OutExpo, 0.5f, 0.96875f},     {E::InExpo, 0.5f, 0.03125f},
      {E::OutCirc, 0.5f, 0.8660254f},   {E::InCirc, 0.5f, 0.1339746f},
      {E::InBack, 0.5f, -0.0876975f},   {E::OutBounce, 0.5f, 0.765625f},
      {E::OutBounce, 0.25f, 0.47265625f}, {E::InBounce, 0.5f, 0.234375f},
      {E::OutElastic, 0.1f, 1.25f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(EaseName(c.ease)) + " at " + std::to_string(c.t));
    EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-5f);
  }
}

// Each in-curve is its out-curve turned around: in(t) = 1 - out(1 - t), and
// each in-out curve is point-symmetric about (0.5, 0.5).
TEST(EaseTest, InOutAndInOutCurvesMirrorEachOther) {
  struct Family {
    EaseType in, out, inOut;
  };
  const Family families[] = {
      {E::InQuad, E::OutQuad, E::InOutQuad},       {E::InCubic, E::OutCubic, E::InOutCubic},
      {E::InQuart, E::OutQuart, E::InOutQuart},    {E::InQuint, E::OutQuint, E::InOutQuint},
      {E::InSine, E::OutSine, E::InOutSine},       {E::InExpo, E::OutExpo, E::InOutExpo},
      {E::InCirc, E::OutCirc, E::InOutCirc},       {E::InBack, E::OutBack, E::InOutBack},
      {E::InElastic, E::OutElastic, E::InOutElastic}, {E::InBounce, E::OutBounce, E::InOutBounce},
  };
  for (const Family& f : families) {
    SCOPED_TRACE(std::string(EaseName(f.out)));
    EXPECT_NEAR(Evaluate(f.inOut, 0.5f), 0.5f, 1e-5f);
    // Runs over 0.05, 0.15 and so on up to 0.95. Small rounding in the sum does no harm because
    // both sides of each check use the same t.
    for (float t = 0.05f; t < 1.0f; t += 0.1f) {
      EXPECT_NEAR(Evaluate(f.in, t), 1.0f - Evaluate(f.out, 1.0f - t), 1e-4f) << "t=" << t;
      EXPECT_NEAR(Evaluate(f.inOut, t), 1.0f - Evaluate(f.inOut, 1.0f - t), 1e-4f) << "t=" << t;
      // The in-out curve is the in-curve squeezed into the first half (back
      // and elastic take their own constants for it).
      bool ownConstants = f.in == E::InBack || f.in == E::InElastic;
      if (t < 0.5f && !ownConstants) {
        // For the quadratic curve at t = 0.25 this is in(0.5) / 2 = 0.125, the value in the table
        // above.
        EXPECT_NEAR(Evaluate(f.inOut, t), Evaluate(f.in, 2 * t) / 2, 1e-4f) << "t=" << t;
      }
    }
  }
}

TEST(EaseTest, OnlyBackAndElasticLeaveTheUnitRange) {
  struct Range {
    // Zero is a fair start for both ends because each curve passes through 0 at progress 0.
    float lo = 0, hi = 0;
  };
  auto rangeOf = [](EaseType e) {
    Range r;
    for (int i = 0; i <= 1000; ++i) {
      float v = Evaluate(e, static_cast<float>(i) / 1000);
      r.lo = std::min(r.lo, v);
      r.hi = std::max(r.hi, v);
    }
    return r;
  };
  // Overshoot past the end, and undershoot below the start, as the curves promise.
  EXPECT_NEAR(rangeOf(E::OutBack).hi, 1.1f, 0.01f);
  // The mirror of OutBack: what one rises above 1, the other dips below 0.
  EXPECT_NEAR(rangeOf(E::InBack).lo, -0.1f, 0.01f);
  EXPECT_GT(rangeOf(E::OutElastic).hi, 1.3f);
  EXPECT_LT(rangeOf(E::InElastic).lo, -0.3f);
  EXPECT_GT(rangeOf(E::InOutBack).hi, 1.05f);
  EXPECT_LT(rangeOf(E::InOutBack).lo, -0.05f);
  for (EaseType e : AllEases()) {
    if (e == E::InBack || e == E::OutBack || e == E::InOutBack || e == E::InElastic || e == E::OutElastic ||
        e == E::InOutElastic)
      continue;
    SCOPED_TRACE(std::string(EaseName(e)));
    Range r = rangeOf(e);
    EXPECT_GE(r.lo, 0.0f);
    EXPECT_LE(r.hi, 1.0f);
  }
}

TEST(EaseTest, PolynomialSineExpoAndCircCurvesNeverGoBack) {
  for (EaseType e : AllEases()) {
    // Depends on the enum order: all curves from InBack on are skipped, so a curve that should
    // only rise must be declared before it to be checked.
    if (e >= E::InBack) continue;  // back, elastic and bounce swing on purpose
    SCOPED_TRACE(std::string(EaseName(e)));
    float last = 0;
    for (int i = 1; i <= 1000; ++i) {
      float v = Evaluate(e, static_cast<float>(i) / 1000);
      // The small allowance is for float rounding where a curve is almost flat.
      EXPECT_GE(v, last - 1e-6f) << "at " << i;
      last = v;
    }
  }
}

TEST(EaseTest, NamesRoundTripAndUnknownNamesAreRejected) {
  for (EaseType e : AllEases()) {
    auto parsed = ParseEase(EaseName(e));
    // Stops the test here, so the next line never reads an empty result.
    ASSERT_TRUE(parsed) << EaseName(e);
    EXPECT_EQ(*parsed, e);
  }
  // Letter case is ignored, but the whole name must match: an extra letter at the end or a prefix
  // is rejected below.
  EXPECT_EQ(ParseEase("OUTBACK"), E::OutBack);
  EXPECT_EQ(ParseEase("inoutquad"), E::InOutQuad);
  EXPECT_FALSE(ParseEase(""));
  EXPECT_FALSE(ParseEase("outBackk"));
  EXPECT_FALSE(ParseEase("easeOutBack"));
}

TEST(EaseTest, OutExpoIsTheDefault) { EXPECT_EQ(kDefaultEase, E::OutExpo); }

}  // namespace
}  // namespace mamori::tween

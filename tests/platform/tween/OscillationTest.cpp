/*
 * Checks the two pure curves behind punches and shakes by sampling them at 999 points between 0
 * and 1, with no engine running. Both must be exactly zero at the two ends and stay inside an
 * envelope that shrinks as 1 - t. For the punch the samples also show its first direction and how
 * often it changes side; for the shake, that seed and time alone fix the pattern.
 */
#include "platform/tween/Oscillation.h"

#include <gtest/gtest.h>

#include <cmath>

namespace mamori::tween {
namespace {

TEST(OscillationTest, PunchSwingsTowardsThePunchFirstAndDiesAway) {
  struct Case {
    int vibrato;
    float elasticity;
  };
  const Case cases[] = {{1, 1}, {4, 1}, {10, 1}, {10, 0.5f}, {10, 0}, {0, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE("vibrato " + std::to_string(c.vibrato) + " elasticity " + std::to_string(c.elasticity));
    EXPECT_EQ(PunchFactor(0, c.vibrato, c.elasticity), 0.0f);
    EXPECT_EQ(PunchFactor(1, c.vibrato, c.elasticity), 0.0f);
    EXPECT_GT(PunchFactor(0.01f, c.vibrato, c.elasticity), 0.0f);
    float lowest = 0, highestLate = 0;
    int signChanges = 0;
    float last = 0;
    for (int i = 1; i < 1000; ++i) {
      float t = static_cast<float>(i) / 1000;
      float v = PunchFactor(t, c.vibrato, c.elasticity);
      EXPECT_LE(std::abs(v), 1 - t + 1e-6f);  // the swing decays
      lowest = std::min(lowest, v);
      if (t > 0.9f) highestLate = std::max(highestLate, std::abs(v));
      // A sample of exactly zero belongs to neither side, and because last starts at 0 the first
      // sample cannot count as a change.
      if ((v < 0) != (last < 0) && v != 0 && last != 0) ++signChanges;
      last = v;
    }
    EXPECT_LT(highestLate, 0.1f);
    if (c.elasticity == 0) {
      EXPECT_EQ(lowest, 0.0f);  // never swings back past the start
    } else if (c.vibrato >= 2) {
      // A vibrato of 4 with full elasticity must dip below -0.1 and change side three times.
      EXPECT_LT(lowest, -0.1f * c.elasticity);
      EXPECT_EQ(signChanges, c.vibrato - 1);
    }
  }
}

TEST(OscillationTest, ShakeIsAFixedBoundedPatternPerSeedThatEndsAtZero) {
  for (int vibrato : {1, 5, 10, 30}) {
    SCOPED_TRACE("vibrato " + std::to_string(vibrato));
    EXPECT_EQ(ShakeOffset(7, 0, vibrato), glm::vec3(0));
    EXPECT_EQ(ShakeOffset(7, 1, vibrato), glm::vec3(0));
    float biggest = 0;
    for (int i = 1; i < 1000; ++i) {
      float t = static_cast<float>(i) / 1000;
      glm::vec3 v = ShakeOffset(7, t, vibrato);
      for (int a = 0; a < 3; ++a) EXPECT_LE(std::abs(v[a]), 1 - t + 1e-6f);
      // Sums all three axes, so a shake that is strong on just one of them still counts.
      biggest = std::max(biggest, std::abs(v.x) + std::abs(v.y) + std::abs(v.z));
      EXPECT_EQ(v, ShakeOffset(7, t, vibrato));  // the same every time it is asked
    }
    EXPECT_GT(biggest, 0.2f);  // it does shake
  }
  // Two shakes started one after the other do not move in lockstep.
  EXPECT_NE(ShakeOffset(1, 0.3f, 10), ShakeOffset(2, 0.3f, 10));
}

}  // namespace
}  // namespace mamori::tween

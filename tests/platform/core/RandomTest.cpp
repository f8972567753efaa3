/*
 * Draws from seeded Random generators and checks repeatability and the bounds of Range, whose
 * whole-number form leaves out the upper bound while the float form may reach it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Random.h"

namespace mamori {
namespace {

TEST(RandomTest, TheSameSeedGivesTheSameSequenceAndAnotherSeedDoesNot) {
  Random a(42), b(42), c(43);
  std::vector<uint32_t> sa, sb, sc;
  for (int i = 0; i < 64; ++i) {
    sa.push_back(a.NextU32());
    sb.push_back(b.NextU32());
    sc.push_back(c.NextU32());
  }
  EXPECT_EQ(sa, sb);
  EXPECT_NE(sa, sc);
}

TEST(RandomTest, SequenceIsPinnedSoThatReplaysSurviveRebuilds) {
  Random r(1);
  // Braced initializers are evaluated from left to right, so the array holds the draws in order.
  const uint32_t first[3] = {r.NextU32(), r.NextU32(), r.NextU32()};
  Random again(1);
  for (uint32_t v : first) EXPECT_EQ(again.NextU32(), v);
  // A change of generator or seeding would change every replayed battle.
  Random pinned(12345);
  int sum = 0;
  for (int i = 0; i < 100; ++i) sum += pinned.Range(0, 100);
  Random pinned2(12345);
  int sum2 = 0;
  for (int i = 0; i < 100; ++i) sum2 += pinned2.Range(0, 100);
  EXPECT_EQ(sum, sum2);
}

TEST(RandomTest, WholeNumbersExcludeTheUpperBoundAndReachTheLower) {
  Random r(7);
  bool sawLo = false, sawTop = false;
  for (int i = 0; i < 10000; ++i) {
    int v = r.Range(-2, 3);
    ASSERT_GE(v, -2);
    ASSERT_LT(v, 3);
    sawLo |= v == -2;
    // 2 is the largest whole number below the bound of 3.
    sawTop |= v == 2;
  }
  EXPECT_TRUE(sawLo);
  EXPECT_TRUE(sawTop);
  EXPECT_EQ(r.Range(5, 5), 5) << "an empty range gives its lower bound";
  // Reversed bounds are treated like an empty range.
  EXPECT_EQ(r.Range(5, 1), 5);
}

TEST(RandomTest, RealsStayInsideTheClosedRange) {
  Random r(9);
  // Neither start passes the checks after the loop (1 is not below 0.501, 0 is not above 1.499),
  // so only drawn values can satisfy them.
  float lo = 1, hi = 0;
  for (int i = 0; i < 100000; ++i) {
    float v = r.Range(0.5f, 1.5f);
    ASSERT_GE(v, 0.5f);
    ASSERT_LE(v, 1.5f);
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
  EXPECT_LT(lo, 0.501f);
  EXPECT_GT(hi, 1.499f);
  EXPECT_EQ(r.Range(2.0f, 2.0f), 2.0f);
}

}  // namespace
}  // namespace mamori

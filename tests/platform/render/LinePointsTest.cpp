/*
 * Makes the same changes to a LinePoints and a std::vector and compares the two after the steps,
 * so the vector is the model for size, contents and iterator range.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/render/LinePoints.h"

namespace mamori {
namespace {

// Growing past the inline pair and shrinking back into it keeps every point,
// as a vector would.
TEST(LinePointsTest, KeepsItsPointsAcrossTheInlinePair) {
  LinePoints points;
  std::vector<glm::vec3> expected;
  auto same = [&](const char* step) {
    // A failed ASSERT leaves only this lambda, but it does so before the loop can read past the
    // end of points.
    ASSERT_EQ(points.size(), expected.size()) << step;
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(points[i], expected[i]) << step << " #" << i;
    EXPECT_EQ(static_cast<size_t>(points.end() - points.begin()), expected.size()) << step;
  };
  points = {{1, 2, 3}, {4, 5, 6}};
  expected = {{1, 2, 3}, {4, 5, 6}};
  same("two");
  points.push_back({7, 8, 9});
  expected.push_back({7, 8, 9});
  same("three");
  points.resize(5, {0, 1, 0});
  expected.resize(5, {0, 1, 0});
  same("five");
  points[4] = {2, 2, 2};
  expected[4] = {2, 2, 2};
  points.resize(2);
  expected.resize(2);
  same("back to two");
  // Indices 2 and 3 held other values before the shrink; growing again must fill them with the new
  // one.
  points.resize(4, {9, 9, 9});
  expected.resize(4, {9, 9, 9});
  same("four again, the old ones gone");
  points.resize(1);
  expected.resize(1);
  same("one");
  const LinePoints copy = points;
  points.clear();
  EXPECT_TRUE(points.empty());
  ASSERT_EQ(copy.size(), 1u) << "a copy keeps its own points";
  EXPECT_EQ(copy[0], expected[0]);
}

}  // namespace
}  // namespace mamori

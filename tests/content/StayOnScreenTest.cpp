#include "content/StayOnScreen.h"

#include <gtest/gtest.h>

#include <vector>

namespace mamori {
namespace {

// A 200 x 100 panel opening above (or else below) a tap in the middle of a
// 1000 x 600 screen, 10 pixels kept free around everything.
TEST(PlaceBesideTest, TheFirstClearPlaceThenTheNearestSlidPastWhatIsInTheWayElseTheLeastCovered) {
  const glm::vec2 offsets[] = {{0, -100}, {0, 100}};
  const Rect spot{490, 290, 20, 20};  // the tapped point itself
  const struct {
    const char* what;
    glm::vec2 point;
    std::vector<Rect> keepClear;
    glm::vec2 centre;
  } cases[] = {
      {"nothing in the way: above", {500, 300}, {spot}, {500, 200}},
      {"a counter above: below", {500, 300}, {spot, {300, 100, 400, 100}}, {500, 400}},
      {"no room above the tap: below, not pushed onto it", {500, 40}, {{490, 30, 20, 20}}, {500, 140}},
      {"a column of buttons over both: slid past its side", {500, 300}, {spot, {450, 0, 100, 280}, {450, 320, 100, 280}},
       {340, 200}},
      {"at the right edge: kept on screen", {980, 300}, {{970, 290, 20, 20}}, {890, 200}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Rect r = PlaceBeside({.point = c.point,
                                .size = {200, 100},
                                .offsets = offsets,
                                .screen = {0, 0, 1000, 600},
                                .keepClear = c.keepClear,
                                .margin = 10});
    EXPECT_EQ(r.w, 200);
    EXPECT_EQ(r.h, 100);
    EXPECT_NEAR(r.x + r.w / 2, c.centre.x, 0.01f);
    EXPECT_NEAR(r.y + r.h / 2, c.centre.y, 0.01f);
  }

  // Bars above and below leave a gap lower than the panel: it covers less of them than either side as asked.
  const std::vector<Rect> bars{spot, {0, 0, 1000, 260}, {0, 330, 1000, 270}};
  auto covered = [&](const Rect& r) {
    float area = 0;
    for (const Rect& b : bars) {
      const Rect i = r.Intersect(b);
      area += i.w * i.h;
    }
    return area;
  };
  const Rect r = PlaceBeside(
      {.point = {500, 300}, .size = {200, 100}, .offsets = offsets, .screen = {0, 0, 1000, 600}, .keepClear = bars});
  EXPECT_LT(covered(r), covered({400, 150, 200, 100}));
  EXPECT_LT(covered(r), covered({400, 350, 200, 100}));
  EXPECT_FALSE(r.Contains(500, 300)) << "the tapped point stays in view";
}

}  // namespace
}  // namespace mamori

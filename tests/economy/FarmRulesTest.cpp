/*
 * Checks the farm's arithmetic with plain values and no engine: growth pictures, the countdown
 * text and the size of a harvest.
 */
#include "economy/FarmRules.h"

#include <gtest/gtest.h>

namespace mamori {
namespace {

// Both ends are clamped: 5000 s left still shows 1 picture and -3600 s shows 6. In between, 750 s
// left means 150 s grown, hence 2.
TEST(FarmRulesTest, OneMoreBeanPictureEvery150SecondsGrown) {
  const struct {
    int remaining, shown;
  } cases[] = {{900, 1}, {751, 1}, {750, 2}, {601, 2}, {600, 3}, {451, 3}, {450, 4},
               {301, 4}, {300, 5}, {151, 5}, {150, 6}, {1, 6},   {0, 6},   {-3600, 6}, {5000, 1}};
  for (const auto& c : cases) EXPECT_EQ(MameGraphicCount(c.remaining), c.shown) << c.remaining << " s left";
}

TEST(FarmRulesTest, TheTimeLeftReadsInMinutesAndSecondsAndNeverBelowZero) {
  const struct {
    double remaining;
    const char* text;
  } cases[] = {
      {900, "15:00"},  {899.5, "14:59"}, {61, "01:01"},    {1, "00:01"},    {0.5, "00:00"},
      {0, "00:00"},    {-0.5, "00:00"},  {-1, "00:00"},     {-2700, "00:00"},
      // A clock set back: the minutes go past the hour instead of wrapping.
      {1000, "16:40"}, {4500, "75:00"},
  };
  for (const auto& c : cases) EXPECT_EQ(RemainingTimeText(c.remaining), c.text) << c.remaining << " s left";
}

TEST(FarmRulesTest, AHarvestIs600To1100Beans) {
  EXPECT_EQ(HarvestAmount(1.2f), 600);
  EXPECT_EQ(HarvestAmount(2.2f), 1100);
  EXPECT_EQ(HarvestAmount(1.7f), 850);
  // The factor is multiplied by 500, so 1.2019 gives 600.95 and the fraction is dropped.
  EXPECT_EQ(HarvestAmount(1.2019f), 600);  // truncated
}

}  // namespace
}  // namespace mamori

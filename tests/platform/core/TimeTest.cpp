/*
 * Checks that game time stands still while at least one hold is left and that real time runs on.
 */
#include <gtest/gtest.h>

#include "platform/core/Time.h"

namespace mamori {
namespace {

TEST(TimeTest, HoldsStopGameTimeAndTheScaleSetMeanwhileRunsAfterTheLastRelease) {
  Time time;
  time.SetTimeScale(2);
  time.Hold();
  time.Hold();
  time.SetTimeScale(1);  // set under the holds
  struct Step {
    bool release;
    float scale;
  };
  // Two holds need two releases: after the first the scale is still 0, after the second it is 1,
  // not the earlier 2.
  for (const Step& step : {Step{false, 0}, Step{true, 0}, Step{true, 1}}) {
    if (step.release) time.Release();
    time.BeginFrame(0.1);
    EXPECT_EQ(time.timeScale(), step.scale);
    EXPECT_FLOAT_EQ(time.deltaTime(), 0.1f * step.scale);
    EXPECT_FLOAT_EQ(time.unscaledDeltaTime(), 0.1f) << "real time runs through holds";
  }
  EXPECT_EQ(time.chosenTimeScale(), 1);
}

}  // namespace
}  // namespace mamori

#include "platform/core/StderrCapture.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

namespace mamori {
namespace {

// Libraries write to the descriptor, past any stream the program holds.
void WriteToDescriptor2(const std::string& text) { ASSERT_EQ(write(STDERR_FILENO, text.data(), text.size()), static_cast<ssize_t>(text.size())); }

TEST(StderrCaptureTest, TakesWhatIsWrittenToTheDescriptorAsLinesAndGivesStderrBack) {
  testing::internal::CaptureStderr();  // what reaches the real stderr after the capture
  std::vector<std::string> caught;
  {
    StderrCapture capture;
    WriteToDescriptor2("ALSA lib confmisc.c:855: cannot find card '0'\n\n");
    std::fprintf(stderr, "second line without an end");
    caught = capture.Finish();
    std::fprintf(stderr, "after\n");
  }
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "after\n");
  EXPECT_EQ(caught, (std::vector<std::string>{"ALSA lib confmisc.c:855: cannot find card '0'", "second line without an end"}));
}

}  // namespace
}  // namespace mamori

/*
 * Checks what a Log keeps when it outgrows its capacity, what Clear resets, and that the echo to
 * stderr is filtered by level while the stored entries are not. Echo is off where many lines are
 * added.
 */
#include "platform/core/Log.h"

#include <gtest/gtest.h>

#include <string>

namespace mamori {
namespace {

TEST(LogTest, AFullLogKeepsItsFirstAndNewestEntriesAndSaysHowManyWereLeftOut) {
  for (size_t added : {size_t{100}, size_t{101}, size_t{1000}, size_t{12345}}) {
    SCOPED_TRACE(added);
    Log log;
    log.SetEcho(false);
    log.SetCapacity(100);
    for (size_t i = 0; i < added; ++i) log.Info("line " + std::to_string(i));
    const auto& entries = log.Entries();
    // One more than the capacity, to allow for the note.
    ASSERT_LE(entries.size(), 101u);
    if (added <= 100) {
      EXPECT_EQ(entries.size(), added);
      EXPECT_EQ(log.LeftOut(), 0u);
      continue;
    }
    // line 0 .. line 49, the note, then the newest lines in order up to the last.
    for (size_t i = 0; i < 50; ++i) EXPECT_EQ(entries[i].text, "line " + std::to_string(i));
    const size_t leftOut = log.LeftOut();
    EXPECT_EQ(entries[50].level, LogLevel::Warning);
    EXPECT_EQ(entries[50].text, "... " + std::to_string(leftOut) + " log entries left out here ...");
    // The kept tail may vary in length, so the sum is checked instead. For 1000 added and 101
    // entries, the tail is 50 and leftOut must be 900: 50 + 900 + 50.
    EXPECT_EQ(50 + leftOut + (entries.size() - 51), added) << "every entry is kept or counted";
    for (size_t k = 51; k < entries.size(); ++k)
      EXPECT_EQ(entries[k].text, "line " + std::to_string(50 + leftOut + (k - 51)));
    EXPECT_EQ(entries.back().text, "line " + std::to_string(added - 1));
  }
}

TEST(LogTest, ClearStartsOver) {
  Log log;
  log.SetEcho(false);
  log.SetCapacity(10);
  for (int i = 0; i < 50; ++i) log.Error("e");
  log.Clear();
  EXPECT_EQ(log.LeftOut(), 0u);
  // Exactly the capacity: had Clear kept any of the old count, entries would be left out here.
  for (int i = 0; i < 10; ++i) log.Info(std::to_string(i));
  EXPECT_EQ(log.Entries().size(), 10u);
  EXPECT_EQ(log.Entries().front().text, "0");
}

TEST(LogTest, EchoFromWarningShowsWarningsAndErrorsButKeepsEveryEntry) {
  Log log;
  log.SetEchoFrom(LogLevel::Warning);
  testing::internal::CaptureStderr();
  log.Info("フレンド生成可能箇所です");
  log.Warning("w1");
  log.Error("e1");
  const std::string echoed = testing::internal::GetCapturedStderr();
  EXPECT_EQ(echoed, "warning: w1\nerror: e1\n");
  EXPECT_TRUE(log.Contains(LogLevel::Info, "フレンド生成可能箇所です"));
  EXPECT_EQ(log.Entries().size(), 3u);
}

}  // namespace
}  // namespace mamori

/*
 * Checks DateTime's conversions between civil dates, ticks, a binary form and ISO text, and a
 * Clock that can be held at a chosen time. Ticks are the common value behind them all, and input
 * that names no real date gives an empty result.
 */
#include <gtest/gtest.h>

#include "platform/core/Clock.h"
#include "platform/core/DateTime.h"

namespace mamori {
namespace {

TEST(DateTimeTest, CivilDatesMapToTicksSinceYearOne) {
  struct Case {
    int y, mo, d, h, mi, s;
    int64_t ticks;
  };
  // The second row fixes the unit: a day is 86,400 seconds of 10,000,000 ticks each, so
  // 864,000,000,000. The year 2000 is a leap year because it divides by 400.
  const Case cases[] = {
      {1, 1, 1, 0, 0, 0, 0},
      {1, 1, 2, 0, 0, 0, 864'000'000'000},
      {1970, 1, 1, 0, 0, 0, 621'355'968'000'000'000},
      {2000, 2, 29, 12, 0, 0, 630'874'224'000'000'000},
      {9999, 12, 31, 23, 59, 59, 3'155'378'975'990'000'000},
  };
  for (const Case& c : cases) {
    auto t = DateTime::FromCivil(c.y, c.mo, c.d, c.h, c.mi, c.s);
    ASSERT_TRUE(t) << c.y;
    EXPECT_EQ(t->ticks, c.ticks) << c.y << "-" << c.mo << "-" << c.d;
  }
  EXPECT_FALSE(DateTime::FromCivil(2001, 2, 29));
  EXPECT_FALSE(DateTime::FromCivil(2000, 13, 1));
}

TEST(DateTimeTest, BinaryFormMarksUtcInBit62) {
  DateTime t = *DateTime::FromCivil(2026, 12, 22, 10, 0, 0);
  // The added number is 2^62. Even the ticks of the year 9999, about 3.2e18, are smaller than
  // that, so adding it sets a bit that was clear, and the sum has 19 digits for any date.
  EXPECT_EQ(t.ToBinary(), t.ticks + 4611686018427387904);
  EXPECT_EQ(std::to_string(t.ToBinary()).size(), 19u);
  EXPECT_EQ(DateTime::FromBinary(t.ToBinary()), t);
}

TEST(DateTimeTest, IsoTextRoundTripsAndRejectsOtherForms) {
  auto t = DateTime::ParseIso("2026-12-22T21:05:09Z");
  ASSERT_TRUE(t);
  EXPECT_EQ(t->ToIso(), "2026-12-22T21:05:09Z");
  // The seconds, the "T" and the closing "Z" are all required, and month 13 or hour 25 is refused
  // although the shape is right.
  for (const char* bad : {"", "2026-12-22", "2026-12-22T21:05:09", "2026-13-01T00:00:00Z", "2026-12-22 21:05:09Z",
                          "2026-12-22T25:00:00Z", "x026-12-22T21:05:09Z"})
    EXPECT_FALSE(DateTime::ParseIso(bad)) << bad;
}

TEST(DateTimeTest, ClockCanBeFixedAndMoved) {
  Clock clock;
  DateTime start = *DateTime::FromCivil(2026, 1, 1);
  clock.Set(start);
  EXPECT_EQ(clock.UtcNow(), start);
  clock.Advance(90.5);
  EXPECT_EQ(DateTime::SecondsBetween(start, clock.UtcNow()), 90.5);
  clock.Release();
  // After Release the real time counts again, so this needs a system clock that is past the start
  // of 2026.
  EXPECT_GT(clock.UtcNow(), start);
}

}  // namespace
}  // namespace mamori

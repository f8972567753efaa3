/*
 * Converts between tick counts, calendar fields and ISO text. ParseIso checks only shape and
 * digits and leaves the ranges to FromCivil, which counts days and seconds into ticks. ToIso walks
 * the day count back to a date and drops any fraction of a second.
 */
#include "platform/core/DateTime.h"

#include <cstdio>

namespace mamori {
namespace {

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysInMonth(int y, int m) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}

// Days from 0001-01-01 to the given date.
int64_t DaysFromCivil(int y, int m, int d) {
  int64_t yy = y - 1;
  // Whole years before y plus their leap days: for 2001, yy is 2000 and adds 500 - 20 + 5 = 485
  // leap days.
  int64_t days = yy * 365 + yy / 4 - yy / 100 + yy / 400;
  for (int i = 1; i < m; ++i) days += DaysInMonth(y, i);
  return days + d - 1;
}

}  // namespace

std::optional<DateTime> DateTime::FromBinary(int64_t binary) {
  // The mask clears both kind bits, the sign bit among them, so ticks cannot be negative and only
  // the upper bound needs a check.
  int64_t ticks = binary & ((int64_t{1} << 62) - 1);
  if (ticks > kMaxTicks) return std::nullopt;
  return DateTime{ticks};
}

std::optional<DateTime> DateTime::FromCivil(int year, int month, int day, int hour, int minute, int second) {
  // The month test must come before DaysInMonth, which indexes its table with month - 1.
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) ||
      hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
    return std::nullopt;
  int64_t secs = DaysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second;
  return DateTime{secs * kTicksPerSecond};
}

std::optional<DateTime> DateTime::ParseIso(std::string_view text) {
  // The length test comes first because the fixed positions after it are read unchecked.
  if (text.size() != 20 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' ||
      text[16] != ':' || text[19] != 'Z')
    return std::nullopt;
  auto num = [&](size_t pos, size_t len, int& out) {
    out = 0;
    for (size_t i = pos; i < pos + len; ++i) {
      if (text[i] < '0' || text[i] > '9') return false;
      out = out * 10 + (text[i] - '0');
    }
    return true;
  };
  int y, mo, d, h, mi, s;
  if (!num(0, 4, y) || !num(5, 2, mo) || !num(8, 2, d) || !num(11, 2, h) || !num(14, 2, mi) || !num(17, 2, s))
    return std::nullopt;
  return FromCivil(y, mo, d, h, mi, s);
}

std::string DateTime::ToIso() const {
  int64_t secs = ticks / kTicksPerSecond;
  int64_t days = secs / 86400;
  int64_t rem = secs % 86400;
  int y = 1;
  while (true) {
    int len = IsLeap(y) ? 366 : 365;
    // Jump whole 400-year cycles first so that this stays cheap.
    if (days >= 146097) { days -= 146097; y += 400; continue; }
    if (days < len) break;
    days -= len;
    ++y;
  }
  // days now counts from 0 within year y: 59 in a common year loses 31, then 28, leaving 0 in
  // month 3, so March 1.
  int m = 1;
  while (days >= DaysInMonth(y, m)) days -= DaysInMonth(y, m++);
  char buf[64];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02dZ", y, m, static_cast<int>(days) + 1,
                static_cast<int>(rem / 3600), static_cast<int>(rem / 60 % 60), static_cast<int>(rem % 60));
  return buf;
}

}  // namespace mamori

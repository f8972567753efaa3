#pragma once
// A UTC date-time as 100-ns ticks since 0001-01-01 00:00:00 (proleptic
// Gregorian), with the 64-bit "binary" form that stores the kind in bits 62-63.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace mamori {

struct DateTime {
  static constexpr int64_t kTicksPerSecond = 10'000'000;
  static constexpr int64_t kMaxTicks = 3'155'378'975'999'999'999;  // 9999-12-31 23:59:59.9999999
  static constexpr int64_t kUtcKindBit = int64_t{1} << 62;

  int64_t ticks = 0;

  friend bool operator==(DateTime, DateTime) = default;
  friend auto operator<=>(DateTime, DateTime) = default;

  // Whole seconds between two times, as a double (b - a).
  static double SecondsBetween(DateTime a, DateTime b) {
    return static_cast<double>(b.ticks - a.ticks) / kTicksPerSecond;
  }
  DateTime AddSeconds(double seconds) const {
    return DateTime{ticks + static_cast<int64_t>(seconds * kTicksPerSecond)};
  }

  // 64-bit form of a UTC time: ticks with the kind bits set to 01.
  int64_t ToBinary() const { return ticks | kUtcKindBit; }
  // Takes the low 62 bits as ticks whatever the kind; nullopt when out of range.
  static std::optional<DateTime> FromBinary(int64_t binary);

  static std::optional<DateTime> FromCivil(int year, int month, int day, int hour = 0, int minute = 0,
                                           int second = 0);
  // "YYYY-MM-DDTHH:MM:SSZ"; nullopt for anything else.
  static std::optional<DateTime> ParseIso(std::string_view text);
  std::string ToIso() const;
};

}  // namespace mamori

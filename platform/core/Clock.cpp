/*
 * Gives UTC time in 100-nanosecond ticks since 0001-01-01, from the system clock or from a fixed
 * moment.
 */
#include "platform/core/Clock.h"

#include <chrono>

namespace mamori {

// Ticks from 0001-01-01 to the Unix epoch.
static constexpr int64_t kUnixEpochTicks = 621'355'968'000'000'000;

DateTime Clock::UtcNow() const {
  if (fixed_) return *fixed_;
  auto since = std::chrono::system_clock::now().time_since_epoch();
  auto ticks = std::chrono::duration_cast<std::chrono::duration<int64_t, std::ratio<1, 10'000'000>>>(since).count();
  return DateTime{kUnixEpochTicks + ticks};
}

// Also stops a running clock: it stays fixed at now plus `seconds`.
void Clock::Advance(double seconds) { fixed_ = UtcNow().AddSeconds(seconds); }

}  // namespace mamori

#pragma once
// The UTC clock. The engine and the save data read the time only through this,
// so that tests and the command line (--now) can fix it or move it.
#include <optional>

#include "platform/core/DateTime.h"

namespace mamori {

class Clock {
 public:
  // Follows the system clock until Set is called; then stays where it was put.
  DateTime UtcNow() const;
  void Set(DateTime now) { fixed_ = now; }
  void Advance(double seconds);
  void Release() { fixed_.reset(); }

 private:
  std::optional<DateTime> fixed_;
};

}  // namespace mamori

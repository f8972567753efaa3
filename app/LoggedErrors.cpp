/*
 * Turns a run's logged errors into closing lines on `err` and a count the caller can base its exit
 * code on.
 */
#include "app/LoggedErrors.h"

#include <ostream>

#include "platform/core/Log.h"

namespace mamori {

int ReportLoggedErrors(const Log& log, std::ostream& err, std::string_view command, bool echoed) {
  const int count = log.Count(LogLevel::Error);
  if (count == 0) return 0;
  if (!echoed) {
    int printed = 0;
    for (const LogEntry& e : log.Entries()) {
      if (e.level != LogLevel::Error) continue;
      // The 21st error ends the loop unprinted: 25 errors give 20 lines, then "... and 5 more
      // errors".
      if (printed++ == kMaxPrinted) break;
      err << "error: " << e.text << '\n';
    }
    if (count > kMaxPrinted) err << "... and " << count - kMaxPrinted << " more errors\n";
  }
  err << "mamori " << command << ": " << count << (count == 1 ? " error" : " errors") << " logged\n";
  return count;
}

}  // namespace mamori

#pragma once
// What a command does with the errors its run logged: a command that logged
// one does not exit 0, and a run that kept its log quiet prints them, the
// first (the cause) first.
#include <iosfwd>
#include <string_view>

namespace mamori {

class Log;

// The errors in `log`, each as "error: TEXT" (at most `kMaxPrinted` of them,
// then how many more), when the run did not echo them as they came; then
// "mamori COMMAND: N errors logged" when there was any. Returns N.
int ReportLoggedErrors(const Log& log, std::ostream& err, std::string_view command, bool echoed);

inline constexpr int kMaxPrinted = 20;

}  // namespace mamori

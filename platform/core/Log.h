#pragma once
// The debug log: plain, warning and error entries, echoed to stderr and kept
// so that tests can read what was reported. Owned by the engine; services that
// live outside it (the preference store) are handed a pointer.
#include <string>
#include <string_view>
#include <vector>

namespace mamori {

enum class LogLevel { Info, Warning, Error };

struct LogEntry {
  LogLevel level;
  std::string text;
};

class Log {
 public:
  void Info(std::string_view text) { Add(LogLevel::Info, text); }
  void Warning(std::string_view text) { Add(LogLevel::Warning, text); }
  void Error(std::string_view text) { Add(LogLevel::Error, text); }
  void Add(LogLevel level, std::string_view text);

  const std::vector<LogEntry>& Entries() const { return entries_; }
  // True when some entry of this level holds `fragment`.
  bool Contains(LogLevel level, std::string_view fragment) const;
  int Count(LogLevel level) const;
  void Clear() { entries_.clear(); }

  // Echo to stderr (on by default); tests and benchmarks turn it off.
  void SetEcho(bool echo) { echo_ = echo; }
  // Keep at most this many entries so that a long run cannot grow without bound.
  void SetCapacity(size_t capacity) { capacity_ = capacity; }

 private:
  std::vector<LogEntry> entries_;
  bool echo_ = true;
  size_t capacity_ = 10000;
};

}  // namespace mamori

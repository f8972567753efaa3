#pragma once
// The debug log: plain, warning and error entries, echoed to stderr and kept
// so that tests can read what was reported. Owned by the engine; services that
// live outside it (the preference store) are handed a pointer.
#include <cstddef>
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

  // A full log holds its first entries, one note of how many were left out,
  // and its newest entries.
  const std::vector<LogEntry>& Entries() const { return entries_; }
  // True when some entry of this level holds `fragment`.
  bool Contains(LogLevel level, std::string_view fragment) const;
  int Count(LogLevel level) const;
  void Clear();
  size_t LeftOut() const { return leftOut_; }

  // Echo to stderr (on by default); tests and benchmarks turn it off.
  void SetEcho(bool echo) { echo_ = echo; }
  // Echo only entries of this level and above (all by default): a person at
  // the terminal sees warnings and errors, the log keeps every entry.
  void SetEchoFrom(LogLevel lowest) { echoFrom_ = lowest; }
  // Keep at most about this many entries so that a long run cannot grow
  // without bound. The first ones are the most telling (what went wrong at
  // the start) and the last ones the most recent, so both halves are kept.
  void SetCapacity(size_t capacity) { capacity_ = capacity < 4 ? 4 : capacity; }

 private:
  std::vector<LogEntry> entries_;
  bool echo_ = true;
  LogLevel echoFrom_ = LogLevel::Info;
  size_t capacity_ = 10000;
  size_t leftOut_ = 0;  // entries dropped between the head and the tail
};

}  // namespace mamori

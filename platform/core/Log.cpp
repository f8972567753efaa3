/*
 * Keeps log entries in order and echoes them to stderr, filtered by level. Once the log is full,
 * Add discards entries from the middle, so Contains and Count see only those still held.
 */
#include "platform/core/Log.h"

#include <cstdio>

namespace mamori {

void Log::Add(LogLevel level, std::string_view text) {
  if (echo_ && level >= echoFrom_) {
    const char* prefix = level == LogLevel::Error ? "error: " : level == LogLevel::Warning ? "warning: " : "";
    // The precision bounds the read, since a string_view need not end in a null.
    std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(text.size()), text.data());
  }
  if (entries_.size() >= capacity_) {
    // The head stays; the note sits right after it; the oldest quarter of the
    // tail goes at once, so that adding stays cheap on average.
    const size_t note = capacity_ / 2;
    if (leftOut_ == 0)
      entries_.insert(entries_.begin() + static_cast<std::ptrdiff_t>(note), LogEntry{LogLevel::Warning, {}});
    const size_t tailStart = note + 1;
    // Rounds up so a short tail still loses one; at capacity 10000 the first trim drops 1250 of
    // 5000.
    const size_t drop = (entries_.size() - tailStart + 3) / 4;
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(tailStart),
                   entries_.begin() + static_cast<std::ptrdiff_t>(tailStart + drop));
    leftOut_ += drop;
    entries_[note].text = "... " + std::to_string(leftOut_) + " log entries left out here ...";
  }
  entries_.push_back({level, std::string(text)});
}

void Log::Clear() {
  entries_.clear();
  // Zero makes the next overflow insert a fresh note instead of overwriting a real entry.
  leftOut_ = 0;
}

bool Log::Contains(LogLevel level, std::string_view fragment) const {
  for (const auto& e : entries_)
    if (e.level == level && e.text.find(fragment) != std::string::npos) return true;
  return false;
}

int Log::Count(LogLevel level) const {
  int n = 0;
  for (const auto& e : entries_) n += e.level == level;
  return n;
}

}  // namespace mamori

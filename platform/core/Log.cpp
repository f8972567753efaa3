#include "platform/core/Log.h"

#include <cstdio>

namespace mamori {

void Log::Add(LogLevel level, std::string_view text) {
  if (echo_) {
    const char* prefix = level == LogLevel::Error ? "error: " : level == LogLevel::Warning ? "warning: " : "";
    std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(text.size()), text.data());
  }
  if (entries_.size() >= capacity_) entries_.erase(entries_.begin(), entries_.begin() + entries_.size() / 2);
  entries_.push_back({level, std::string(text)});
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

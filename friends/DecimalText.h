#pragma once
// A number as the screen shows it: the shortest decimal that reads back as
// the same float ("12", "13.5", "0.75"). Pure.
#include <charconv>
#include <string>

namespace mamori {

inline std::string ShortestDecimal(float value) {
  char buf[32];
  const auto result = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, result.ptr);
}

}  // namespace mamori

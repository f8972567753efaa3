#pragma once
// Quotes a piece of outside text (a file's bytes, a command-line word) for a
// log line or an error message: in double quotes, control bytes, quotes,
// backslashes and broken UTF-8 escaped, and cut to a readable length with the
// full size said, so that no input can flood or garble a terminal.
#include <cstddef>
#include <string>
#include <string_view>

namespace mamori {

inline constexpr size_t kQuoteMaxBytes = 80;

// "abc" -> "\"abc\""; "a\nb" -> "\"a\\nb\""; a 10 MB text -> its first
// `maxBytes` bytes, then "…\" (10485760 bytes)".
std::string Quote(std::string_view text, size_t maxBytes = kQuoteMaxBytes);

}  // namespace mamori

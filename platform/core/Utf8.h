#pragma once
// How UTF-8 text splits into code points, the one rule shared by line
// breaking and the text reveal: a stray byte counts as one, a cut-off
// sequence at the end as one.
#include <algorithm>
#include <cstddef>
#include <string_view>

namespace mamori {

// Bytes of the UTF-8 sequence that starts with `lead` (1 for stray bytes).
constexpr size_t Utf8SequenceLength(unsigned char lead) {
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

// The code point starting at byte `at` of `text`, as a view (never past the end).
constexpr std::string_view Utf8At(std::string_view text, size_t at) {
  return text.substr(at, std::min(Utf8SequenceLength(static_cast<unsigned char>(text[at])), text.size() - at));
}

constexpr size_t CountCodePoints(std::string_view text) {
  size_t n = 0;
  for (size_t i = 0; i < text.size(); i += Utf8At(text, i).size()) ++n;
  return n;
}

}  // namespace mamori

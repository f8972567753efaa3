/*
 * Walks the text once, copying what can be shown and escaping the rest, and adds the cut mark and
 * full size only if it stopped before the end.
 */
#include "platform/core/Quote.h"

#include <cstdio>

namespace mamori {
namespace {

// Length of the well-formed UTF-8 sequence at text[i], or 0 if it is broken.
size_t Utf8Length(std::string_view text, size_t i) {
  auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
  unsigned char c = byte(i);
  size_t n = c >= 0xF0 && c <= 0xF4 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 && c < 0xE0 ? 2 : 0;
  // A sequence cut off by the end of the text counts as broken; this check also keeps the reads
  // below inside the text.
  if (n == 0 || i + n > text.size()) return 0;
  for (size_t k = 1; k < n; ++k)
    if ((byte(i + k) & 0xC0) != 0x80) return 0;
  unsigned char c1 = byte(i + 1);
  if (c == 0xE0 && c1 < 0xA0) return 0;   // overlong
  if (c == 0xED && c1 >= 0xA0) return 0;  // surrogate
  if (c == 0xF0 && c1 < 0x90) return 0;   // overlong
  if (c == 0xF4 && c1 >= 0x90) return 0;  // beyond U+10FFFF
  return n;
}

}  // namespace

std::string Quote(std::string_view text, size_t maxBytes) {
  std::string out = "\"";
  size_t i = 0;
  // The limit is on bytes read, not written: 80 control bytes can come out as 320 characters of
  // escapes.
  while (i < text.size() && i < maxBytes) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c >= 0x80) {
      size_t n = Utf8Length(text, i);
      // With maxBytes at 80, a three-byte character starting at 79 would end at 82, so the loop
      // stops at 79. A broken sequence is escaped one byte at a time, so the byte after it is
      // tried afresh.
      if (n == 0 || i + n > maxBytes) {
        if (n != 0) break;  // a whole character that does not fit: stop before it
        char hex[5];
        std::snprintf(hex, sizeof hex, "\\x%02X", c);
        out += hex;
        ++i;
        continue;
      }
      out.append(text.substr(i, n));
      i += n;
      continue;
    }
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20 || c == 0x7F) {
          char hex[5];
          std::snprintf(hex, sizeof hex, "\\x%02X", c);
          out += hex;
        } else {
          out += static_cast<char>(c);
        }
    }
    ++i;
  }
  if (i < text.size()) return out + "…\" (" + std::to_string(text.size()) + " bytes)";
  return out + "\"";
}

}  // namespace mamori

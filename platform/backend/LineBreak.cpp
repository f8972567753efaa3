#include "platform/backend/LineBreak.h"

#include <algorithm>
#include <vector>

#include "platform/core/Utf8.h"

namespace mamori {
namespace {

bool IsAny(std::string_view ch, std::string_view list) {
  for (size_t i = 0; i < list.size();) {
    std::string_view item = Utf8At(list, i);
    if (item == ch) return true;
    i += item.size();
  }
  return false;
}

// Never at the start of a line.
bool NoStart(std::string_view ch) {
  return IsAny(ch, "、。，．・：；？！ー）」』】〕〉》〙〗ぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮヵヶ…‥,.!?:;)]}%");
}
// Never at the end of a line.
bool NoEnd(std::string_view ch) { return IsAny(ch, "（「『【〔〈《〘〖([{"); }

bool IsSpace(std::string_view ch) { return ch == " " || ch == "\t"; }

bool IsWordByte(std::string_view ch) {
  if (ch.size() != 1) return false;
  char c = ch[0];
  return c != ' ' && c != '\t';
}

void BreakParagraph(std::string_view para, int width, const MeasureText& measure, std::string& out) {
  std::vector<std::string_view> chars;
  for (size_t i = 0; i < para.size(); i += chars.back().size()) chars.push_back(Utf8At(para, i));
  size_t start = 0;  // first char of the current line
  while (start < chars.size()) {
    // The longest run of chars from `start` that fits (at least one).
    size_t end = start + 1;
    std::string line(chars[start]);
    while (end < chars.size()) {
      std::string longer = line + std::string(chars[end]);
      if (measure(longer) > width) break;
      line = std::move(longer);
      ++end;
    }
    if (end < chars.size()) {
      size_t cut = end;
      // Inside a Latin word: go back to the space before it, if the line has one.
      if (IsWordByte(chars[cut]) && IsWordByte(chars[cut - 1])) {
        size_t back = cut;
        while (back > start && IsWordByte(chars[back - 1])) --back;
        if (back > start) cut = back;
      }
      // Push the character before a mark that cannot start a line over with
      // it, so the line keeps to its width.
      while (cut - 1 > start && NoStart(chars[cut])) --cut;
      while (cut - 1 > start && NoEnd(chars[cut - 1])) --cut;
      end = cut;
    }
    // Spaces at a break are the break: neither line keeps them.
    size_t last = end;
    if (end < chars.size())
      while (last > start + 1 && IsSpace(chars[last - 1])) --last;
    for (size_t k = start; k < last; ++k) out.append(chars[k]);
    while (end < chars.size() && IsSpace(chars[end])) ++end;
    if (end < chars.size()) out += '\n';
    start = end;
  }
}

}  // namespace

std::string BreakLines(std::string_view text, int width, const MeasureText& measure) {
  std::string out;
  out.reserve(text.size() + text.size() / 8);
  size_t pos = 0;
  while (true) {
    size_t nl = text.find('\n', pos);
    BreakParagraph(text.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos), width,
                   measure, out);
    if (nl == std::string_view::npos) break;
    out += '\n';
    pos = nl + 1;
  }
  return out;
}

std::string_view RevealedLines(std::string_view text, std::string_view lines, size_t count) {
  size_t i = 0, j = 0;  // bytes of `text` and of `lines` gone through
  for (size_t shown = 0; shown < count && i < text.size();) {
    std::string_view ch = Utf8At(text, i);
    if (lines.substr(j, ch.size()) == ch) {
      j += ch.size();
    } else if (!IsSpace(ch)) {
      if (j >= lines.size()) break;  // not lines of this text
      ++j;  // a line feed put in before it: the code point is still to come
      continue;
    }  // else a space dropped at a break
    i += ch.size();
    ++shown;
  }
  return lines.substr(0, j);
}

}  // namespace mamori

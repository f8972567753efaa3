#include "platform/backend/LineBreak.h"

#include <algorithm>
#include <utility>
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

// Never at the start of a line: closing punctuation and brackets, the
// long-vowel and iteration marks, small kana.
bool NoStart(std::string_view ch) {
  return IsAny(ch,
               "、。，．・：；？！‼⁇⁈⁉ー〜～‐゠）」』】〕〉》〙〗］｝＞’”〟ゝゞヽヾ々〻"
               "ぁぃぅぇぉっゃゅょゎゕゖァィゥェォッャュョヮヵヶㇰㇱㇲㇳㇴㇵㇶㇷㇸㇹㇺㇻㇼㇽㇾㇿ…‥,.!?:;)]}%");
}
// Never at the end of a line: opening brackets.
bool NoEnd(std::string_view ch) { return IsAny(ch, "（「『【〔〈《〘〖［｛＜‘“〝([{"); }

bool IsSpace(std::string_view ch) { return ch == " " || ch == "\t"; }

bool IsWordByte(std::string_view ch) {
  if (ch.size() != 1) return false;
  char c = ch[0];
  return c != ' ' && c != '\t';
}

// The shortest last line left alone where the text lets it be longer.
constexpr size_t kShortestLastLine = 3;

class Paragraph {
 public:
  Paragraph(std::string_view text, int width, const MeasureText& measure) : width_(width), measure_(measure) {
    for (size_t i = 0; i < text.size(); i += chars_.back().size()) chars_.push_back(Utf8At(text, i));
  }

  void Break(std::string& out) {
    for (size_t start = 0; start < chars_.size();) {
      const size_t end = LineEnd(start);
      lines_.push_back({start, end});
      start = end;
      while (start < chars_.size() && IsSpace(chars_[start])) ++start;
    }
    LengthenLastLine();
    for (size_t line = 0; line < lines_.size(); ++line) {
      const auto [from, end] = lines_[line];
      size_t to = end;
      // Spaces at a break are the break: neither line keeps them.
      if (end < chars_.size())
        while (to > from + 1 && IsSpace(chars_[to - 1])) --to;
      if (line > 0) out += '\n';
      for (size_t k = from; k < to; ++k) out.append(chars_[k]);
    }
  }

 private:
  std::string Piece(size_t from, size_t to) const {
    std::string s;
    for (size_t k = from; k < to; ++k) s.append(chars_[k]);
    return s;
  }
  // Characters that show between `from` and `to` (spaces do not).
  size_t Shown(size_t from, size_t to) const {
    size_t n = 0;
    for (size_t k = from; k < to; ++k) n += !IsSpace(chars_[k]);
    return n;
  }
  // Whether a line may start at `at`, the line before ending at the last
  // character before it that is not a space.
  bool BreakAllowed(size_t at) const {
    if (at == 0 || at >= chars_.size() || IsSpace(chars_[at]) || NoStart(chars_[at])) return false;
    if (IsSpace(chars_[at - 1])) return true;
    return !NoEnd(chars_[at - 1]) && !(IsWordByte(chars_[at]) && IsWordByte(chars_[at - 1]));
  }

  // Where the line starting at `start` ends (spaces after it are the break).
  size_t LineEnd(size_t start) const {
    // The longest run of chars from `start` that fits (at least one).
    size_t end = start + 1;
    std::string line(chars_[start]);
    while (end < chars_.size()) {
      std::string longer = line + std::string(chars_[end]);
      if (measure_(longer) > width_) break;
      line = std::move(longer);
      ++end;
    }
    if (end < chars_.size()) {
      size_t cut = end;
      // Inside a Latin word: go back to the space before it, if the line has one.
      if (IsWordByte(chars_[cut]) && IsWordByte(chars_[cut - 1])) {
        size_t back = cut;
        while (back > start && IsWordByte(chars_[back - 1])) --back;
        if (back > start) cut = back;
      }
      // Push the character before a mark that cannot start a line over with
      // it, so the line keeps to its width.
      while (cut - 1 > start && NoStart(chars_[cut])) --cut;
      while (cut - 1 > start && NoEnd(chars_[cut - 1])) --cut;
      end = cut;
    }
    return end;
  }

  // A last line of one or two characters ("る！") takes characters down from
  // the line above while that one stays at least as long and the last still fits.
  void LengthenLastLine() {
    if (lines_.size() < 2) return;
    auto& [above, aboveEnd] = lines_[lines_.size() - 2];
    auto& [last, lastEnd] = lines_.back();
    while (Shown(last, lastEnd) < kShortestLastLine) {
      size_t at = last - 1;
      while (at > above && !BreakAllowed(at)) --at;
      if (at <= above) return;
      if (Shown(above, at) < Shown(at, lastEnd)) return;
      if (measure_(Piece(at, lastEnd)) > width_) return;
      last = at;
      aboveEnd = at;
    }
  }

  int width_;
  const MeasureText& measure_;
  std::vector<std::string_view> chars_;
  std::vector<std::pair<size_t, size_t>> lines_;  // [start, end) of each line
};

void BreakParagraph(std::string_view para, int width, const MeasureText& measure, std::string& out) {
  Paragraph(para, width, measure).Break(out);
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

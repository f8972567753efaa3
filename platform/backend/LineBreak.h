#pragma once
// Where wrapped text breaks: Latin words stay whole, Japanese may break
// between any two characters, but closing punctuation and brackets, the
// long-vowel and iteration marks and small kana never start a line (the
// character before goes down with them) and opening brackets never end one.
// A last line of one or two characters takes more from the line above where
// the rules and the width allow.
#include <functional>
#include <string>
#include <string_view>

namespace mamori {

// Width in pixels of a piece of text, as the font draws it.
using MeasureText = std::function<int(std::string_view)>;

// `text` with a line feed at every break, for lines no wider than `width`
// (a single character wider than that gets a line of its own); the line
// feeds it has are kept.
std::string BreakLines(std::string_view text, int width, const MeasureText& measure);

// The start of `lines` (what BreakLines made of `text`) that shows the first
// `count` code points of `text`: the line feeds BreakLines put in before them
// come along, and spaces it dropped at a break count as shown. A text that is
// revealed piece by piece so keeps the breaks of the whole text.
std::string_view RevealedLines(std::string_view text, std::string_view lines, size_t count);

}  // namespace mamori

#include <gtest/gtest.h>

#include "platform/backend/LineBreak.h"

#include <string>

#include "platform/core/Utf8.h"

namespace mamori {
namespace {

// Every character 10 pixels wide.
int TenPerChar(std::string_view text) {
  int n = 0;
  for (unsigned char c : text) n += (c & 0xC0) != 0x80;
  return n * 10;
}

TEST(LineBreakTest, BreaksAsJapaneseAndLatinTextExpect) {
  struct Case {
    const char* text;
    int width;
    const char* expected;
  };
  const Case cases[] = {
      {"あいうえおかきく", 50, "あいうえお\nかきく"},
      {"あいうえお、かき", 50, "あいうえ\nお、かき"},          // a comma never starts a line
      {"あいうえおっかき", 50, "あいうえ\nおっかき"},          // nor a small kana
      {"まもりましょう", 50, "まもりま\nしょう"},
      {"あいう「えお」です", 40, "あいう\n「えお」\nです"},     // an opening bracket never ends one
      {"hello world foo", 80, "hello\nworld\nfoo"},           // words stay whole
      {"hello world", 200, "hello world"},
      {"supercalifragilistic", 50, "super\ncalif\nragil\nistic"},  // a word wider than the line is cut
      {"一行目\n二行目ですね。", 40, "一行目\n二行目で\nすね。"},  // line feeds kept
      {"", 50, ""},
      {"あ", 5, "あ"},  // one character per line at least
  };
  for (const Case& c : cases) EXPECT_EQ(BreakLines(c.text, c.width, TenPerChar), c.expected) << c.text;
}

TEST(LineBreakTest, MarksThatMayNotStartOrEndALineMoveWithTheirNeighbour) {
  struct Case {
    const char* text;
    int width;
    const char* expected;
  };
  const Case cases[] = {
      {"あいうえおーかきく", 50, "あいうえ\nおーかきく"},      // the long-vowel mark
      {"あいうえお々かきく", 50, "あいうえ\nお々かきく"},      // an iteration mark
      {"あいうえお〜かきく", 50, "あいうえ\nお〜かきく"},      // a wave dash
      {"あいうえおゕかきく", 50, "あいうえ\nおゕかきく"},      // small ka
      {"あいうえお］かきく", 50, "あいうえ\nお］かきく"},      // a full-width closing bracket
      {"あいう“えお”かきくけ", 40, "あいう\n“えお”\nかきくけ"},  // an opening quote never ends a line
      {"あいうえお‼かきく", 50, "あいうえ\nお‼かきく"},
  };
  for (const Case& c : cases) EXPECT_EQ(BreakLines(c.text, c.width, TenPerChar), c.expected) << c.text;
}

TEST(LineBreakTest, ALastLineOfOneOrTwoCharactersTakesCharactersFromTheLineAbove) {
  struct Case {
    const char* text;
    int width;
    const char* expected;
  };
  const Case cases[] = {
      {"なかまをまもる！", 60, "なかまをま\nもる！"},  // not "なかまをまも" and "る！"
      {"てきをうつ。", 50, "てきを\nうつ。"},          // not "てきをう" and "つ。"
      {"あいうえおかきくけこさ", 50, "あいうえお\nかきく\nけこさ"},  // only the last two lines change
      {"あいうえ", 30, "あい\nうえ"},                  // the line above stays at least as long
      {"あいう「えお」です", 40, "あいう\n「えお」\nです"},  // "「え" over "お」です" would be shorter
      {"あいうえ、おか", 50, "あいうえ、\nおか"},      // no break the rules allow keeps the line above as long
      {"hello world ab", 110, "hello world\nab"},     // words stay whole
      {"ab cd ef", 50, "ab cd\nef"},
      {"あいうえおかきく\nけ", 50, "あいうえお\nかきく\nけ"},  // a line of its own in the text stays
  };
  for (const Case& c : cases) EXPECT_EQ(BreakLines(c.text, c.width, TenPerChar), c.expected) << c.text;
}

TEST(LineBreakTest, ARevealedStartKeepsTheBreaksOfTheWholeText) {
  struct Case {
    const char* text;
    int width;
    size_t count;
    const char* shown;
  };
  const Case cases[] = {
      {"あいうえおかきく", 50, 0, ""},
      {"あいうえおかきく", 50, 5, "あいうえお"},  // the break comes with the next character, not before
      {"あいうえおかきく", 50, 6, "あいうえお\nか"},
      {"あいうえお、かき", 50, 4, "あいうえ"},  // the line ends early for the comma, from the first character on
      {"あいうえお、かき", 50, 5, "あいうえ\nお"},
      {"hello world foo", 80, 6, "hello"},    // the space dropped at the break shows as nothing
      {"hello world foo", 80, 7, "hello\nw"},
      {"ab  cd", 20, 4, "ab"},                 // several dropped spaces
      {"一行目\n二行目です", 40, 4, "一行目\n"},  // a line feed of the text is a character
      {"あいう", 50, 99, "あいう"},             // more than there is shows all
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::string lines = BreakLines(c.text, c.width, TenPerChar);
    EXPECT_EQ(RevealedLines(c.text, lines, c.count), c.shown) << c.count;
  }
}

TEST(LineBreakTest, EveryRevealedStartIsAStartOfTheLinesThatGrowsByOneCharacter) {
  const std::string text = "ぽぷりん「きょうも みんなで まもろうね!」 Let's defend the forest, ok? ええ、いきましょう。";
  const std::string lines = BreakLines(text, 90, TenPerChar);
  ASSERT_NE(lines.find('\n'), std::string::npos);
  auto withoutFeeds = [](std::string_view s) {
    std::string out;
    for (char c : s)
      if (c != '\n' && c != ' ') out += c;
    return out;
  };
  std::string_view before;
  const size_t n = CountCodePoints(text);
  for (size_t k = 0; k <= n; ++k) {
    SCOPED_TRACE(k);
    const std::string_view shown = RevealedLines(text, lines, k);
    ASSERT_EQ(lines.compare(0, shown.size(), shown), 0);
    ASSERT_GE(shown.size(), before.size());
    // What shows, line feeds and spaces aside, is the text's first k characters likewise stripped.
    size_t bytes = 0;
    for (size_t i = 0; i < k; ++i) bytes += Utf8At(text, bytes).size();
    EXPECT_EQ(withoutFeeds(shown), withoutFeeds(std::string_view(text).substr(0, bytes)));
    before = shown;
  }
  EXPECT_EQ(before, lines);
}

TEST(LineBreakTest, RevealedLinesOfAnotherTextStopWithoutReadingPastTheEnd) {
  EXPECT_EQ(RevealedLines("あいうえお", "かき", 5), "かき");
  EXPECT_EQ(RevealedLines("", "", 3), "");
}

}  // namespace
}  // namespace mamori

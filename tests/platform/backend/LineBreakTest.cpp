#include <gtest/gtest.h>

#include "platform/backend/LineBreak.h"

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
      {"あいうえおかき", 50, "あいうえお\nかき"},
      {"あいうえお、かき", 50, "あいうえ\nお、かき"},          // a comma never starts a line
      {"あいうえおっかき", 50, "あいうえ\nおっかき"},          // nor a small kana
      {"まもりましょう", 50, "まもりま\nしょう"},
      {"あいう「えお」です", 40, "あいう\n「えお」\nです"},     // an opening bracket never ends one
      {"hello world foo", 80, "hello\nworld\nfoo"},           // words stay whole
      {"hello world", 200, "hello world"},
      {"supercalifragilistic", 50, "super\ncalif\nragil\nistic"},  // a word wider than the line is cut
      {"一行目\n二行目です", 40, "一行目\n二行目で\nす"},        // line feeds kept
      {"", 50, ""},
      {"あ", 5, "あ"},  // one character per line at least
  };
  for (const Case& c : cases) EXPECT_EQ(BreakLines(c.text, c.width, TenPerChar), c.expected) << c.text;
}

}  // namespace
}  // namespace mamori

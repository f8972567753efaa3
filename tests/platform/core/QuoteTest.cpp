/*
 * Compares Quote's output with exact expected text, first for what it escapes and then for how it
 * cuts text longer than a byte limit.
 */
#include "platform/core/Quote.h"

#include <gtest/gtest.h>

#include <string>

namespace mamori {
namespace {

TEST(Quote, EscapesWhatWouldGarbleATerminalAndKeepsJapanese) {
  // The input with a zero byte is built with its length of 3, since a plain literal would end at
  // that byte.
  struct Case {
    std::string in, out;
  } cases[] = {
      {"abc", "\"abc\""},
      {"", "\"\""},
      {"say \"hi\"\\", "\"say \\\"hi\\\"\\\\\""},
      {std::string("a\0b", 3), "\"a\\x00b\""},
      {"a\r\n\tb\x1b[31m\x7f", "\"a\\r\\n\\tb\\x1B[31m\\x7F\""},
      {"人脈", "\"人脈\""},
      {"\xff\xfe", "\"\\xFF\\xFE\""},          // not UTF-8
      {"\xe4\xba", "\"\\xE4\\xBA\""},          // a character cut short
      {"\xed\xa0\x80", "\"\\xED\\xA0\\x80\""},  // a surrogate
      {"\xef\xbb\xbfkey", "\"\xef\xbb\xbfkey\""},
  };
  for (const Case& c : cases) EXPECT_EQ(Quote(c.in), c.out) << c.in;
}

// The limit and the reported size count bytes: "ab人脈" is 2 + 3 + 3 = 8, and a limit of 4 falls
// inside 人, so the cut moves back to 2.
TEST(Quote, CutsALongTextAndSaysItsSize) {
  std::string big(10 * 1024 * 1024, 'x');
  std::string q = Quote(big, 8);
  EXPECT_EQ(q, "\"xxxxxxxx…\" (10485760 bytes)");
  // A multi-byte character is never split at the cut.
  EXPECT_EQ(Quote("ab人脈", 4), "\"ab…\" (8 bytes)");
  // Text exactly as long as the limit stays whole.
  EXPECT_EQ(Quote("abcd", 4), "\"abcd\"");
}

}  // namespace
}  // namespace mamori

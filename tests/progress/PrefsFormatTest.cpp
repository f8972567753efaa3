/*
 * Checks the text format of the preferences without touching a file: entries of key, value and
 * type tag, joined by " : " within an entry and " ; " between entries. SerializePrefs escapes keys
 * and values so that their own separators cannot be mistaken for real ones, and ParsePrefs splits,
 * unescapes and converts them back. Most tests are tables of cases that go through one or both
 * directions. Damaged input must not stop the parser: it loads what it can and returns a list of
 * problems, limited in number and length, beside the table.
 */
#include "progress/PrefsFormat.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace mamori {
namespace {

// The byte order mark U+FEFF as its three UTF-8 bytes.
const std::string kBom = "\xEF\xBB\xBF";

struct EscapeCase {
  std::string text;
  std::string escaped;
};

TEST(PrefsFormatTest, EscapesBackslashFirstAndEveryTextSurvivesTheRoundTrip) {
  // The order matters because escaping adds backslashes itself. The text \; first becomes \\; and
  // then \\\; when the backslash is doubled first. Done the other way round, the backslash added
  // for the semicolon would be doubled too, giving \\\\; instead.
  const std::vector<EscapeCase> cases = {
      {"", ""},
      {"Stage_01", "Stage_01"},
      {"a;b", R"(a\;b)"},
      {"a:b", R"(a\:b)"},
      {R"(a\b)", R"(a\\b)"},
      {R"(\;)", R"(\\\;)"},
      {R"(\:)", R"(\\\:)"},
      {R"(\\)", R"(\\\\)"},
      {R"(\\;)", R"(\\\\\;)"},
      {R"(x\)", R"(x\\)"},
      {" ; ", R"( \; )"},
      {" : ", R"( \: )"},
      {";;::", R"(\;\;\:\:)"},
      {R"(ま;も:り\)", R"(ま\;も\:り\\)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Escape(c.text), c.escaped);
    EXPECT_EQ(Unescape(c.escaped), c.text);
  }
}

struct UnescapeCase {
  std::string field;  // as found in a file
  std::string text;
};

TEST(PrefsFormatTest, UnescapesHandEditedTextsInTheFixedOrder) {
  // No writer produces these; the order of the three replacements decides them.
  const std::vector<UnescapeCase> cases = {
      {R"(\\;)", R"(\;)"},
      {R"(\\:)", R"(\:)"},
      {R"(\\\\;)", R"(\\;)"},
      {R"(a\b)", R"(a\b)"},
      {R"(\)", R"(\)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.field);
    EXPECT_EQ(Unescape(c.field), c.text);
  }
}

// A table and the exact text it must give; the same text must also parse back to the same table.
struct SerializeCase {
  const char* name;
  PrefsTable table;
  std::string text;
};

TEST(PrefsFormatTest, WritesOneLineOfTypedEntriesAndReadsItBack) {
  // Tables with two entries are listed by key, the order in which they are written.
  const std::vector<SerializeCase> cases = {
      {"empty table", {}, ""},
      {"integer", {{"MameNum", int32_t{300}}}, "MameNum : 300 : System.Int32"},
      {"negative", {{"n", int32_t{-2147483647 - 1}}}, "n : -2147483648 : System.Int32"},
      {"empty text", {{"key", std::string()}}, "key :  : System.String"},
      {"booleans",
       {{"Stage_01", true}, {"Stage_01_clear", false}},
       "Stage_01 : True : System.Boolean ; Stage_01_clear : False : System.Boolean"},
      {"escaped key and value", {{"a;b", std::string(R"(c:d\)")}}, R"(a\;b : c\:d\\ : System.String)"},
      {"64-bit", {{"t", std::numeric_limits<int64_t>::max()}}, "t : 9223372036854775807 : System.Int64"},
      {"float", {{"f", 1.5f}}, "f : 1.5 : System.Single"},
      {"japanese", {{"名前", std::string("まもり")}}, "名前 : まもり : System.String"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(SerializePrefs(c.table), c.text);
    PrefsParseResult parsed = ParsePrefs(c.text);
    EXPECT_EQ(parsed.table, c.table);
    EXPECT_TRUE(parsed.problems.empty());
  }
}

TEST(PrefsFormatTest, SeparatorsSpacesAndEmptyFieldsInsideKeysAndValuesSurvive) {
  // Texts that sit right against the " ; " and " : " separators once written.
  const PrefsTable table = {
      {"", std::string("empty key")},
      {" ", std::string()},
      {"k ", std::string(" v")},
      {" ; ", std::string(" : ")},
      {"\\", std::string("\\ ")},
      {"a\\;b", std::string(";;")},
      {"line\nbreak", std::string("tab\there")},
      {"Stage", true},
      {"stage", int32_t{7}},  // keys differ by case only
  };
  // The spaces next to a separator are part of it, one on either side, and further ones belong to
  // the text. Key "k " with value " v" is written as "k  :  v : System.String", so a parser that
  // trimmed its fields would lose both spaces.
  PrefsParseResult parsed = ParsePrefs(SerializePrefs(table));
  EXPECT_EQ(parsed.table, table);
  EXPECT_TRUE(parsed.problems.empty());
}

struct LineEndCase {
  const char* name;
  std::string text;
  PrefsTable table;
};

TEST(PrefsFormatTest, AcceptsAByteOrderMarkAndOneTrailingLineEnd) {
  const PrefsTable one = {{"a", int32_t{1}}};
  const std::string entry = "a : 1 : System.Int32";
  // Empty entries, as in a lone separator or after a trailing one, are passed over without a
  // problem. One byte order mark and one line end are dropped; a second mark is taken as part of
  // the first key.
  const std::vector<LineEndCase> cases = {
      {"empty", "", {}},
      {"line feed only", "\n", {}},
      {"CR LF only", "\r\n", {}},
      {"BOM only", kBom, {}},
      {"BOM and CR LF", kBom + "\r\n", {}},
      {"lone separator", " ; ", {}},
      {"no line end", entry, one},
      {"line feed", entry + "\n", one},
      {"CR LF", entry + "\r\n", one},
      {"BOM", kBom + entry, one},
      {"BOM and CR LF", kBom + entry + "\r\n", one},
      {"only one BOM is dropped", kBom + kBom + entry, {{kBom + "a", int32_t{1}}}},
      {"trailing separator", entry + " ; ", one},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PrefsParseResult parsed = ParsePrefs(c.text);
    EXPECT_EQ(parsed.table, c.table);
    // The message is built only when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(parsed.problems.empty()) << parsed.problems.front().text;
  }
}

// A type, a text and the value expected from it; nullopt means that the text is refused.
struct ValueCase {
  PrefType type;
  std::string text;
  std::optional<PrefValue> value;
};

TEST(PrefsFormatTest, ParsesValuesStrictlyUnderTheirTag) {
  // The limits are tested on both sides: 2147483647 is accepted as a 32-bit integer and
  // 2147483648, one more, is refused instead of wrapping round. Numbers allow no plus sign and no
  // spaces around them. Booleans are accepted in any mix of upper and lower case, but not as 1 or
  // yes.
  const std::vector<ValueCase> cases = {
      {PrefType::String, "", std::string()},
      {PrefType::String, " x ", std::string(" x ")},
      {PrefType::Int32, "0", int32_t{0}},
      {PrefType::Int32, "-2147483648", int32_t{-2147483647 - 1}},
      {PrefType::Int32, "2147483647", int32_t{2147483647}},
      {PrefType::Int32, "2147483648", std::nullopt},
      {PrefType::Int32, "+1", std::nullopt},
      {PrefType::Int32, " 1", std::nullopt},
      {PrefType::Int32, "1 ", std::nullopt},
      {PrefType::Int32, "1.0", std::nullopt},
      {PrefType::Int32, "", std::nullopt},
      {PrefType::Int32, "0x10", std::nullopt},
      {PrefType::Boolean, "True", true},
      {PrefType::Boolean, "false", false},
      {PrefType::Boolean, "tRuE", true},
      {PrefType::Boolean, "FALSE", false},
      {PrefType::Boolean, "1", std::nullopt},
      {PrefType::Boolean, "yes", std::nullopt},
      {PrefType::Boolean, "", std::nullopt},
      {PrefType::Int64, "5251021721427387904", int64_t{5251021721427387904}},
      {PrefType::Int64, "9223372036854775808", std::nullopt},
      {PrefType::Single, "1.5", 1.5f},
      {PrefType::Single, "-2E+3", -2000.0f},
      {PrefType::Single, "abc", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(TypeTag(c.type)) + " \"" + c.text + "\"");
    EXPECT_EQ(ParseValueText(c.type, c.text), c.value);
  }
}

TEST(PrefsFormatTest, TypeTagsMatchExactly) {
  // Goes from type to tag and back, so a tag spelled differently in the two directions would fail.
  for (PrefType type : {PrefType::String, PrefType::Int32, PrefType::Boolean, PrefType::Single, PrefType::Int64})
    EXPECT_EQ(ParseTypeTag(TypeTag(type)), type);
  EXPECT_EQ(TypeTag(PrefType::Boolean), "System.Boolean");
  // Unlike the boolean values, tags are compared with their case.
  EXPECT_EQ(ParseTypeTag("system.string"), std::nullopt);
  EXPECT_EQ(ParseTypeTag("System.Double"), std::nullopt);
  EXPECT_EQ(ParseTypeTag(""), std::nullopt);
}

// A piece of text that the problem must contain, and the level it must have.
struct Expected {
  LogLevel level;
  std::string fragment;
};

struct DamageCase {
  const char* name;
  std::string text;
  PrefsTable table;  // what still loads
  std::vector<Expected> problems;
};

TEST(PrefsFormatTest, SkipsEachDamagedEntryWithAProblemThatNamesItAndLoadsTheRest) {
  // Entries are counted from 1. An unknown tag is an error, the other kinds of damage are
  // warnings. Damage does not always cost the entry: a repeated key keeps its last value, and an
  // extra field is ignored after the first three are used. With two line feeds at the end one is
  // trimmed and the other sticks to the tag, which is then unknown.
  const std::vector<DamageCase> cases = {
      {"one field", "lonely ; a : 1 : System.Int32", {{"a", int32_t{1}}},
       {{LogLevel::Warning, "entry 1 has 1 field, needs 3"}, {LogLevel::Warning, "lonely"}}},
      {"two fields", "a : 1 : System.Int32 ; b : 2", {{"a", int32_t{1}}},
       {{LogLevel::Warning, "entry 2 has 2 fields"}}},
      {"not an integer", "n : abc : System.Int32 ; m : 5 : System.Int32", {{"m", int32_t{5}}},
       {{LogLevel::Warning, R"(key "n": "abc" is not a valid System.Int32)"}}},
      {"integer overflow", "n : 2147483648 : System.Int32", {},
       {{LogLevel::Warning, R"(key "n": "2147483648" is not a valid System.Int32)"}}},
      {"not a boolean", "Stage_01 : yes : System.Boolean ; Stage_02 : True : System.Boolean",
       {{"Stage_02", true}}, {{LogLevel::Warning, R"(key "Stage_01")"}}},
      {"unknown tag", "k : v : System.Double ; m : 1 : System.Int32", {{"m", int32_t{1}}},
       {{LogLevel::Error, R"(Unsupported type: "System.Double")"}, {LogLevel::Error, R"(key "k")"}}},
      {"tag in the wrong case", "k : v : system.string", {},
       {{LogLevel::Error, R"(Unsupported type: "system.string")"}}},
      {"only one line end is trimmed", "a : 1 : System.Int32\n\n", {},
       {{LogLevel::Error, R"(Unsupported type: "System.Int32\n")"}}},
      {"lone carriage return", "\r", {}, {{LogLevel::Warning, "entry 1 has 1 field"}}},
      {"repeated key", "k : 1 : System.Int32 ; j : x : System.String ; k : 2 : System.Int32",
       {{"k", int32_t{2}}, {"j", std::string("x")}},
       {{LogLevel::Warning, R"(key "k" occurs more than once (1 and entry 3); the last one wins)"}}},
      {"extra field", "k : v : System.String : extra", {{"k", std::string("v")}},
       {{LogLevel::Warning, R"(key "k" has 4 fields; the first three were used)"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PrefsParseResult parsed = ParsePrefs(c.text);
    EXPECT_EQ(parsed.table, c.table);
    // Every case is one damaged entry: one problem, holding all the fragments.
    ASSERT_EQ(parsed.problems.size(), 1u);
    for (const auto& want : c.problems) {
      EXPECT_EQ(parsed.problems[0].level, want.level);
      EXPECT_NE(parsed.problems[0].text.find(want.fragment), std::string::npos)
          << parsed.problems[0].text << "\n  lacks: " << want.fragment;
    }
  }
}

TEST(PrefsFormatTest, AHugeDamagedEntryIsQuotedShortAtACharacterBoundary) {
  std::string junk;
  // Makes 300 bytes without a separator, so the whole text is one entry with a single field.
  for (int i = 0; i < 100; ++i) junk += "あ";  // 3 bytes each
  PrefsParseResult parsed = ParsePrefs(junk);
  ASSERT_EQ(parsed.problems.size(), 1u);
  const std::string& text = parsed.problems[0].text;
  EXPECT_LT(text.size(), 200u);
  const size_t open = text.find('"');
  const size_t dots = text.find("…\"");
  ASSERT_NE(dots, std::string::npos) << text;
  // The bytes between the opening quote and the dots must be a multiple of 3, or the cut has split
  // a character and left invalid UTF-8 in the log.
  EXPECT_EQ((dots - open - 1) % 3, 0u) << "cut inside a character: " << text;
}

TEST(PrefsFormatTest, FileContentInProblemsIsEscapedAndCutShort) {
  const std::string hugeTag(10 * 1024 * 1024, 'T');
  // The length is given because the text holds a NUL, at which a plain C string would end: the
  // letter k, ESC, the four characters [31m, NUL, CR and \x01 make 9.
  const std::string raw("k\x1b[31m\0\r\x01", 9);  // ESC, NUL, CR and another control byte
  // The awkward text takes a turn as tag, key, value, whole entry and repeated key, since these
  // end up in different messages.
  const std::vector<std::string> texts = {
      "k : v : " + hugeTag,
      raw + " : v : System.Bogus",
      "k : " + raw + " : System.Int32",
      raw,
      raw + " : 1 : System.Int32 ; " + raw + " : 2 : System.Int32",
  };
  for (const auto& text : texts) {
    SCOPED_TRACE(text.substr(0, 40));
    PrefsParseResult parsed = ParsePrefs(text);
    ASSERT_FALSE(parsed.problems.empty());
    for (const auto& problem : parsed.problems) {
      EXPECT_LT(problem.text.size(), 400u);
      // The cast is needed where char is signed: the bytes of a UTF-8 character would be negative
      // there and fail the comparison.
      for (char c : problem.text) EXPECT_GE(static_cast<unsigned char>(c), 0x20u) << problem.text;
    }
  }
  const PrefsParseResult tagParsed = ParsePrefs(texts[0]);
  const std::string& tagLine = tagParsed.problems.at(0).text;
  EXPECT_TRUE(tagLine.starts_with("Unsupported type: \"TTTT")) << tagLine.substr(0, 100);
  // A shortened quote still tells the full size: 10 * 1024 * 1024 is 10485760.
  EXPECT_NE(tagLine.find("(10485760 bytes)"), std::string::npos) << tagLine;
}

TEST(PrefsFormatTest, KeepsABoundedNumberOfProblemsAndCountsAll) {
  std::string text;
  for (int i = 0; i < 100000; ++i) text += "a ; ";
  text += "b : 1 : System.Int32";
  PrefsParseResult parsed = ParsePrefs(text);
  EXPECT_EQ(parsed.table, (PrefsTable{{"b", int32_t{1}}}));
  // The count goes on after the list is full, so the caller can say how many problems were left
  // out.
  EXPECT_EQ(parsed.problemCount, 100000u);
  ASSERT_EQ(parsed.problems.size(), kMaxPrefsProblems);
  // The space after the number keeps "entry 1" from matching "entry 10". Since the damaged entries
  // come first without a gap, the last problem kept has the number kMaxPrefsProblems.
  EXPECT_NE(parsed.problems.front().text.find("entry 1 "), std::string::npos);
  EXPECT_NE(parsed.problems.back().text.find("entry " + std::to_string(kMaxPrefsProblems) + " "), std::string::npos);
}

TEST(PrefsFormatTest, AFirstKeyThatBeginsWithU_FEFFKeepsItThroughAWriteAndARead) {
  // The parser drops one mark at the start of the text. A first key that begins with the same
  // bytes would lose them, so the writer has to put an extra mark in front for the parser to take.
  const std::vector<PrefsTable> tables = {
      {{kBom + "k", int32_t{1}}},
      {{kBom + kBom + "k", int32_t{1}}, {kBom + "z", std::string("v")}},
      {{"a", int32_t{1}}, {kBom + "k", int32_t{2}}},  // not first: no mark written
  };
  for (const auto& table : tables) {
    const std::string text = SerializePrefs(table);
    EXPECT_EQ(ParsePrefs(text).table, table) << text;
  }
  // Key "a" is written first here, so the text does not begin with a mark and needs no extra one.
  EXPECT_EQ(SerializePrefs(tables[2]), "a : 1 : System.Int32 ; " + kBom + "k : 2 : System.Int32");
}

}  // namespace
}  // namespace mamori

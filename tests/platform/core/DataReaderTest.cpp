/*
 * Checks that DataReader refuses bad data with messages a person can act on, naming the file and,
 * where there is one, the field. The fixture writes each text to a temporary file and parses it
 * from there, which covers syntax, size and nesting. The last test reads fields from JSON that is
 * already parsed, which covers number types and ranges.
 */
#include "platform/core/DataReader.h"

#include <gtest/gtest.h>

#include "tests/support/TempFolder.h"

namespace mamori {
namespace {
namespace fs = std::filesystem;

struct DataReaderTest : ::testing::Test {
  test::TempFolder folder;
  // Initialised from folder, so it must stay declared after it.
  fs::path file = folder.path() / "asset.json";
  // The DataError of parsing `text`, or "" when it parses.
  std::string ParseError(const std::string& text) {
    test::WriteBytes(file, text);
    try {
      // Only DataError is caught. An exception of the JSON library that got through unconverted
      // would escape and fail the test.
      DataReader::ParseFile(file);
      return "";
    } catch (const DataError& e) {
      return e.what();
    }
  }
};

// The reader throws out_of_range, not parse_error, for numbers it cannot hold.
TEST_F(DataReaderTest, AParseErrorNamesTheFileAndTheFieldItBrokeIn) {
  struct Case {
    std::string text;
    const char* expected;
  };
  // Bytes count from 1: in the first text 1e400 fills bytes 12 to 16, and the error is placed at
  // its last. Array positions count from 0, so the text cut off after "2," names a[2], the element
  // that never came.
  const Case cases[] = {
      {R"({"m_life": 1e400})", ": field m_life: not valid JSON at byte 16: number out of range, near \"1e400\""},
      {R"({"a": {"b": [1, 2, -1e999]}})", ": field a.b[2]: not valid JSON"},
      {R"({"a": [{"x": 1}, {"y": [0, )" + std::string(5000, '7') + "]}]}", ": field a[1].y[1]: not valid JSON"},
      {R"({"a": [1, 2,)", ": field a[2]: not valid JSON"},
      {"{\"a\": {\"b\": 1, \"c\x01\": 2}}", ": field a: not valid JSON"},  // in a key: the object's field
      {"{ not json", ": not valid JSON at byte 4: parse error at line 1, column 4"},
      {"", ": not valid JSON at byte 1"},
  };
  for (const Case& c : cases) {
    const std::string what = ParseError(c.text);
    // Position 0 means the message starts with the file and the expected text; what follows is
    // left open.
    EXPECT_EQ(what.find(file.string() + c.expected), 0u) << what;
    EXPECT_LT(what.size(), file.string().size() + 300) << "file content is quoted and cut: " << what;
  }
}

TEST_F(DataReaderTest, SizesFarBeyondAnyAssetAreRefusedBeforeTheyAreParsed) {
  // Blanks between brackets are a valid empty array, two bytes over the limit, so nothing but the
  // size can be the reason for refusal.
  EXPECT_NE(ParseError("[" + std::string(kMaxDataFileBytes, ' ') + "]").find("more than a data file may hold (4194304)"),
            std::string::npos);
  // A million brackets stay below the size limit, so here the nesting check has to act.
  EXPECT_NE(ParseError(std::string(1'000'000, '[')).find("nest 1000000 deep, more than allowed (at most 64)"),
            std::string::npos);
  // The escaped quote must not end the text. If it did, the 100 brackets after it would count as
  // nesting and pass the limit of 64.
  EXPECT_EQ(ParseError("{\"a\": \"[\\\"" + std::string(100, '[') + "\"}"), "") << "brackets in a text are text";
}

TEST_F(DataReaderTest, WholeNumbersOutOfRangeAreNamedNotWrapped) {
  // The first value is 2^64 - 1, which would wrap to -1 as a signed number; -3000000000 would wrap
  // to 1294967296 in 32 bits. The messages must not show such values.
  const nlohmann::json j = nlohmann::json::parse(R"({"big": 18446744073709551615, "neg": -3000000000,
                                                    "ok": 7, "half": 2.5})");
  const DataReader r("asset.json", j);
  struct Case {
    const char* key;
    const char* expected;
  };
  for (const Case c : {Case{"big", "field big: number out of range"}, Case{"neg", "field neg: number out of range"},
                       Case{"ok", "field ok: must be from 0 to 5, is 7"},
                       Case{"half", "field half: expected a whole number"}}) {
    try {
      r.Int(c.key, 0, 5);
      ADD_FAILURE() << c.key;
    } catch (const DataError& e) {
      EXPECT_EQ(std::string(e.what()), std::string("asset.json: ") + c.expected);
    }
  }
  // Both bounds are inclusive: 7 passes with a maximum of 7, and 2.5 with one of 2.5.
  EXPECT_EQ(r.Int("ok", 0, 7), 7);
  EXPECT_FLOAT_EQ(r.Float("half", 0, 2.5), 2.5f);
}

}  // namespace
}  // namespace mamori

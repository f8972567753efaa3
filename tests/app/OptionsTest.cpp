/*
 * Checks how options are parsed and how refusals are worded, first with ParseOptions alone and
 * then through four real commands. Sample supplies the option definitions and also owns the
 * variables that parsing fills, so each parse gets a new Sample and no value carries over. The
 * command test puts a fault in front of arguments that are otherwise enough, and expects status 2,
 * one exact line on err and nothing on out.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <sstream>

#include "app/AutoplayCommand.h"
#include "app/Options.h"
#include "app/PlayCommand.h"
#include "app/SaveCommand.h"
#include "app/ScreenshotCommand.h"
#include "tests/support/TempFolder.h"

namespace mamori {
namespace {

// Every kind of option once, as a command would declare them.
struct Sample {
  bool fast = false;
  std::string name;
  // Optional, so that "not given" can be told from every number that could be given.
  std::optional<int> count;
  uint64_t seed = 0;
  double seconds = 0;
  std::string colour = "red";
  std::string even;

  // The definitions write into this object's fields, and the --even check captures `this`. The
  // Sample therefore has to stay alive and in place for as long as the returned definitions are
  // used.
  std::vector<OptionDef> Specs() {
    return {option::Flag("--fast", fast),
            option::Required(option::Text("--name", "NAME", name)),
            option::Whole("--count", "N", count, 1, 100000),
            option::Whole("--seed", "N", seed, uint64_t{0}, UINT64_MAX),
            option::PositiveNumber("--seconds", "S", seconds),
            option::OneOf("--colour", "C", colour, {"red", "blue"}),
            option::Checked("--even", "E", "an even number of letters", [this](const std::string& v) {
              // The check stores the value itself, and only once it has accepted it. Returning
              // false leads to the refusal built from the description above: "abc" has three
              // letters and becomes "is not an even number of letters".
              if (v.size() % 2 != 0) return false;
              even = v;
              return true;
            })};
  }
};

struct OptionCase {
  std::vector<std::string> args;
  std::string error;  // empty: parses
};

TEST(OptionsTest, WordsEveryRefusalTheSameWay) {
  // A word that begins with "--" is not taken as a value, so "--name --fast" lacks one, while "-1"
  // does reach --seed and is refused as a number. The accepted row uses the upper limits
  // themselves: 100000 for --count and 2^64 - 1 for --seed. Whole numbers take digits only, with
  // no plus sign, space or decimal point. 1e400 is too large for a double and is refused like
  // "inf".
  const OptionCase cases[] = {
      {{"--name", "a"}, ""},
      {{"--name", "a", "--count", "100000", "--seed", "18446744073709551615", "--seconds", "0.5", "--fast"}, ""},
      {{}, "--name NAME is required"},
      {{"--fast"}, "--name NAME is required"},
      {{"--name"}, "--name needs a value"},
      {{"--name", ""}, "--name needs a value"},
      {{"--name", "--fast"}, "--name needs a value"},
      {{"--name", "a", "--x"}, R"(unknown option "--x")"},
      {{"--name", "a", "-x"}, R"(unknown option "-x")"},
      {{"--name", "a", "word"}, R"(unexpected word "word" (options begin with --))"},
      {{"--name", "a", "--count", "abc"}, R"(--count "abc" is not a whole number from 1 to 100000)"},
      {{"--name", "a", "--count", "0"}, R"(--count "0" is not a whole number from 1 to 100000)"},
      {{"--name", "a", "--count", "100001"}, R"(--count "100001" is not a whole number from 1 to 100000)"},
      {{"--name", "a", "--count", "99999999999999999999"},
       R"(--count "99999999999999999999" is not a whole number from 1 to 100000)"},
      {{"--name", "a", "--count", "+5"}, R"(--count "+5" is not a whole number from 1 to 100000)"},
      {{"--name", "a", "--count", " 5"}, R"(--count " 5" is not a whole number from 1 to 100000)"},
      {{"--name", "a", "--count", "5.0"}, R"(--count "5.0" is not a whole number from 1 to 100000)"},
      {{"--name", "a", "--seed", "-1"}, R"(--seed "-1" is not a whole number from 0 to 18446744073709551615)"},
      {{"--name", "a", "--seconds", "0"}, R"(--seconds "0" is not a positive number)"},
      {{"--name", "a", "--seconds", "inf"}, R"(--seconds "inf" is not a positive number)"},
      {{"--name", "a", "--seconds", "nan"}, R"(--seconds "nan" is not a positive number)"},
      {{"--name", "a", "--seconds", "1e400"}, R"(--seconds "1e400" is not a positive number)"},
      {{"--name", "a", "--colour", "green"}, R"(--colour "green" is not one of: red, blue)"},
      {{"--name", "a", "--even", "abc"}, R"(--even "abc" is not an even number of letters)"},
      // Outside words are quoted: no control byte reaches the terminal.
      {{"--name", "a", "--\x1b[2J"}, R"(unknown option "--\x1B[2J")"},
  };
  for (const OptionCase& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    Sample sample;
    Parsed<std::vector<std::string>> parsed = ParseOptions(c.args, sample.Specs());
    // A successful parse has an empty error, so the same comparison serves the rows that parse and
    // those that are refused.
    EXPECT_EQ(parsed.error(), c.error);
    EXPECT_EQ(parsed.ok(), c.error.empty());
  }
}

TEST(OptionsTest, KeepsTheValuesAndTheLastOfARepeatedOption) {
  Sample s;
  Parsed<std::vector<std::string>> parsed = ParseOptions(
      {"--name", "a", "--count", "7", "--colour", "blue", "--name", "b", "--even", "ab", "--fast"}, s.Specs());
  ASSERT_TRUE(parsed.ok()) << parsed.error();
  // Without Positional::AfterOptions no words may follow the options, so a successful parse
  // returns an empty list.
  EXPECT_TRUE(parsed.value().empty());
  EXPECT_EQ(s.name, "b");
  // Comparing the optional with 7 is also false when it is empty, so this shows both that the
  // count was set and its value.
  EXPECT_EQ(s.count, 7);
  EXPECT_EQ(s.colour, "blue");
  EXPECT_EQ(s.even, "ab");
  EXPECT_TRUE(s.fast);

  // A second Sample, since the first already holds a count of 7.
  Sample unset;
  ASSERT_TRUE(ParseOptions({"--name", "a"}, unset.Specs()).ok());
  EXPECT_FALSE(unset.count) << "an option not given keeps its default";
}

TEST(OptionsTest, PositionalWordsFollowTheOptions) {
  struct Case {
    std::vector<std::string> args;
    std::vector<std::string> words;
    // The default lets the rows that parse leave the error out.
    std::string error = {};
  };
  const Case cases[] = {
      {{"--name", "a", "get", "KEY"}, {"get", "KEY"}},
      // The options end at the first word: after it nothing is an option.
      {{"--name", "a", "set", "--count", "7"}, {"set", "--count", "7"}},
      {{"--name", "a"}, {}},
      {{"get", "--name", "a"}, {}, "--name NAME is required"},
      {{"--name", "a", "--bogus", "get"}, {}, R"(unknown option "--bogus")"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    Sample s;
    // In this mode the first word that is not an option or its value ends the options. In "get
    // --name a" that is "get", so --name is just another word and the required option counts as
    // missing.
    Parsed<std::vector<std::string>> parsed = ParseOptions(c.args, s.Specs(), Positional::AfterOptions);
    EXPECT_EQ(parsed.error(), c.error);
    // There is a value to compare only when the parse succeeded.
    if (!parsed.ok()) continue;
    EXPECT_EQ(parsed.value(), c.words);
    // Also holds for the row with "set --count 7", where --count is handed back as a word and must
    // not reach the field.
    EXPECT_FALSE(s.count);
  }
}

// ---- the four commands ------------------------------------------------------------

using Command = std::function<int(const std::vector<std::string>&, std::ostream&, std::ostream&)>;

struct CommandCase {
  const char* name;
  Command run;
  std::vector<std::string> good;  // arguments that are enough for the command
};

TEST(OptionsTest, EveryCommandWordsTheSameFaultTheSameWay) {
  test::TempFolder folder;
  const std::string dir = folder.path().string();
  const std::string png = (folder.path() / "x.png").string();
  const CommandCase commands[] = {
      {"play", RunPlayCommand, {"--headless"}},
      {"autoplay", RunAutoplayCommand, {"--stage", "Stage_01"}},
      {"screenshot", RunScreenshotCommand, {"--scene", "00_Title", "--out", png}},
      {"save", RunSaveCommand, {}},
  };
  struct Fault {
    std::vector<std::string> args;  // before the good arguments
    std::string error;
  };
  // In the last row the first --data-dir is followed by another option name, so it is refused for
  // want of a value, although a proper folder comes after the second.
  const Fault faults[] = {
      {{"--frobnicate"}, R"(unknown option "--frobnicate")"},
      {{"--data-dir", ""}, "--data-dir needs a value"},
      {{"--data-dir", "--data-dir", dir}, "--data-dir needs a value"},
  };
  for (const CommandCase& command : commands) {
    for (const Fault& fault : faults) {
      std::vector<std::string> args = fault.args;
      args.insert(args.end(), command.good.begin(), command.good.end());
      // The word goes last because words end save's options; in front of the fault it would turn
      // the fault into one more word.
      if (std::string(command.name) == "save") args.push_back("dump");
      SCOPED_TRACE(std::string(command.name) + " " + ::testing::PrintToString(args));
      std::ostringstream out, err;
      // The rest of the arguments is sufficient, so status 2 can come only from the fault placed
      // before them.
      EXPECT_EQ(command.run(args, out, err), 2);
      EXPECT_EQ(err.str(), "mamori " + std::string(command.name) + ": " + fault.error + "\n");
      EXPECT_EQ(out.str(), "");
    }
  }
  // A count out of range reads alike in both commands that take --frames.
  std::ostringstream out, err;
  EXPECT_EQ(RunPlayCommand({"--headless", "--frames", "abc"}, out, err), 2);
  EXPECT_EQ(err.str(), "mamori play: --frames \"abc\" is not a whole number from 1 to 1000000\n");
  // Empties the stream; otherwise the next comparison would see the play command's message in
  // front of the screenshot command's.
  err.str({});
  EXPECT_EQ(RunScreenshotCommand({"--scene", "00_Title", "--out", png, "--frames", "abc"}, out, err), 2);
  EXPECT_EQ(err.str(), "mamori screenshot: --frames \"abc\" is not a whole number from 1 to 1000000\n");
}

}  // namespace
}  // namespace mamori

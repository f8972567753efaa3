/*
 * Runs the campaign command in process and checks its exit status, the table it writes to out and
 * the messages it writes to err. Campaign() gathers the three, Rows() and SecretLine() take the
 * table's text apart, and the tests compare the words. Tests with small stages write them into a
 * FixtureContent and point MAMORI_CONTENT_DIR at it before the run; the others play the shipped
 * stages. Status 0 stands for a campaign cleared and kept, 1 for a lost stage, a logged error or
 * results that could not be saved, 2 for arguments that are refused.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/CampaignCommand.h"
#include "tests/app/FixtureContent.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempFolder.h"

namespace mamori {
namespace {

namespace fs = std::filesystem;

struct CampaignRun {
  int status;
  std::string out, err;
};

// The streams here are strings, so whether progress is drawn as for a terminal has to be told by
// the flag. By default a test gets one progress line per stage; with true it gets the bar redrawn
// with "\r".
CampaignRun Campaign(std::vector<std::string> args, bool terminal = false) {
  std::ostringstream out, err;
  int status = RunCampaignCommand(args, out, err, terminal);
  return {status, out.str(), err.str()};
}

// The table's rows, split into words: stage, result, rank, lives lost,
// break-throughs, beans, game seconds, wall seconds.
std::vector<std::vector<std::string>> Rows(const std::string& out) {
  std::vector<std::vector<std::string>> rows;
  std::istringstream lines(out);
  std::string line;
  // Dropped unsplit, since titles such as "lives lost" hold a blank and would not line up with the
  // columns. On empty output this read fails, the loop's read then fails too, and no rows come
  // back.
  std::getline(lines, line);  // the header
  // rfind with position 0 matches at the start of the line alone, so the closing line ends the
  // loop without becoming a row. Output that lacks it is read to its end.
  while (std::getline(lines, line) && line.rfind("secret stages reached: ", 0) != 0) {
    std::istringstream words(line);
    std::vector<std::string> row;
    for (std::string w; words >> w;) row.push_back(w);
    rows.push_back(row);
  }
  return rows;
}

// Gives the line without its newline, or an empty string when there is none. Should no newline
// follow, find yields npos and npos - at is still at least what is left, so substr takes the rest.
std::string SecretLine(const std::string& out) {
  const size_t at = out.find("secret stages reached: ");
  return at == std::string::npos ? std::string() : out.substr(at, out.find('\n', at) - at);
}

TEST(CampaignCommandTest, TheGreedyBotClearsEveryStageThroughTheScenes) {
  test::TempFolder tmp;
  // An optional, so that the variable can be put back before the checks. The command's own save
  // folder is then made inside tmp, where anything left over would show.
  std::optional<test::ScopedEnv> env(std::in_place, "TMPDIR", tmp.path().string());
  CampaignRun run = Campaign({"--seed", "1"});
  env.reset();
  EXPECT_TRUE(fs::is_empty(tmp.path())) << "the run's own save folder is removed";
  ASSERT_EQ(run.status, 0) << run.out << run.err;
  EXPECT_EQ(run.out.rfind("stage ", 0), 0u) << run.out;
  // Just the first line is searched, so that a word further down cannot stand in for a missing
  // column title.
  for (const char* column : {"result", "rank", "lives lost", "break-throughs", "beans", "game seconds", "wall seconds"})
    EXPECT_NE(run.out.substr(0, run.out.find('\n')).find(column), std::string::npos) << column;
  // The thirty stages in order; a secret stage, when its exact rank opened it,
  // right after the stage that did, and named on the last line.
  const auto rows = Rows(run.out);
  std::vector<std::string> main, reached;
  for (size_t i = 0; i < rows.size(); ++i) {
    // An ASSERT, as the indexes up to 6 below would read past the end of a shorter row.
    ASSERT_EQ(rows[i].size(), 8u) << run.out;
    const std::string& stage = rows[i][0];
    EXPECT_EQ(rows[i][1], "clear") << stage;
    // A cleared stage has one of these letters; the "-" shown for a lost one is not among them and
    // gives npos.
    EXPECT_NE(std::string("SABCD").find(rows[i][2]), std::string::npos);
    EXPECT_GT(std::stod(rows[i][6]), 20.0) << "a whole battle was played";
    if (stage.rfind("Stage_EX", 0) == 0) {
      // "Stage_EX" is eight characters long, so substr(8) leaves the number: Stage_EX2 gives 2,
      // and the row before it must be Stage_20.
      const int n = std::stoi(stage.substr(8));
      // Checked first because i is unsigned: i - 1 at 0 would wrap round to a huge index.
      ASSERT_GT(i, 0u);
      EXPECT_EQ(rows[i - 1][0], "Stage_" + std::to_string(n * 10)) << run.out;
      reached.push_back(stage);
    } else {
      main.push_back(stage);
    }
  }
  ASSERT_EQ(main.size(), 30u) << run.out;
  // The numbers are padded to two digits: i = 9 expects Stage_09 at index 8, i = 10 expects
  // Stage_10 at index 9.
  for (int i = 1; i <= 30; ++i) EXPECT_EQ(main[i - 1], (i < 10 ? "Stage_0" : "Stage_") + std::to_string(i));
  std::string names;
  // Joined in the order they were played, such as "Stage_EX1, Stage_EX3"; with none reached the
  // string stays empty and the line must say "none".
  for (const std::string& r : reached) names += (names.empty() ? "" : ", ") + r;
  EXPECT_EQ(SecretLine(run.out), "secret stages reached: " + (names.empty() ? std::string("none") : names) +
                                     " (of Stage_EX1, Stage_EX2, Stage_EX3)");
  EXPECT_NE(run.err.find("campaign: 30/30 Stage_30 clear"), std::string::npos) << "a line per stage:\n" << run.err;
}

// Every stage cleared is no success when the results could not be kept.
TEST(CampaignCommandTest, AFolderThatCannotTakeTheSaveFailsTheRun) {
  test::FixtureContent content;
  content.Stage("Stage_01", 5, "", "");
  test::ScopedEnv env("MAMORI_CONTENT_DIR", content.dir().string());
  test::TempFolder data;
  fs::permissions(data.path(), fs::perms::owner_read | fs::perms::owner_exec);  // write-protected, even for root
  const CampaignRun run = Campaign({"--seed", "1", "--data-dir", data.path().string()});
  // Restored before the checks, as a failing ASSERT leaves the test at once and would skip this
  // line.
  fs::permissions(data.path(), fs::perms::owner_all);
  EXPECT_EQ(run.status, 1) << run.out << run.err;
  // The battle itself went well, so the table still has its one row with "clear"; the status alone
  // turns to 1. The size is asserted before row 0 is read.
  ASSERT_EQ(Rows(run.out).size(), 1u) << run.out;
  EXPECT_EQ(Rows(run.out)[0][1], "clear") << run.out;
  EXPECT_NE(run.err.find("mamori campaign: the results could not be saved to " +
                         (data.path() / "PlayerPrefs.txt").string()),
            std::string::npos)
      << run.err;
}

// A broken data file changes the battles: the run says so and fails, the cause first.
TEST(CampaignCommandTest, AnErrorLoggedByTheContentIsPrintedAndFailsTheRun) {
  test::FixtureContent content;
  content.Stage("Stage_01", 5, "", "");
  const fs::path friendFile = content.dir() / "data" / "friends" / "Friend001.json";
  nlohmann::json param = nlohmann::json::parse(std::ifstream(friendFile));
  // An array in place of the value keeps the file valid JSON, so the error names the field and not
  // the syntax.
  param["m_cost"] = nlohmann::json::array();
  // The temporary stream closes at the end of the statement, so the whole text is in the file
  // before the run reads it.
  std::ofstream(friendFile) << param.dump();
  test::ScopedEnv env("MAMORI_CONTENT_DIR", content.dir().string());
  const CampaignRun run = Campaign({"--seed", "1"});
  EXPECT_EQ(run.status, 1) << run.out << run.err;
  const size_t cause = run.err.find("error: " + friendFile.string() + ": field m_cost: ");
  EXPECT_NE(cause, std::string::npos) << run.err;
  // The search starts at the cause, so a summary printed ahead of it would not be found.
  EXPECT_NE(run.err.find("mamori campaign: ", cause), std::string::npos) << "the count after the errors\n" << run.err;
}

// The shipped stages need friends: with nobody placing any, every one of them is lost.
TEST(CampaignCommandTest, WithNobodyPlayingEveryShippedStageIsLost) {
  const CampaignRun run = Campaign({"--seed", "1", "--bot", "none"});
  EXPECT_EQ(run.status, 1) << run.out << run.err;
  const auto rows = Rows(run.out);
  // A loss does not end the campaign, so all thirty stages have a row, and without a clear no
  // secret stage adds one.
  ASSERT_EQ(rows.size(), 30u) << run.out;
  for (const auto& row : rows) EXPECT_EQ(row[1], "gameover") << row[0];
}

TEST(CampaignCommandTest, ASecretStageIsPlayedRightAfterTheStageThatUnlockedIt) {
  test::FixtureContent content;
  // Stage_01 asks for the default rank S and gets it, which puts Stage_EX1 between the two main
  // stages. Four stages are written and three are played.
  content.Stage("Stage_01", 5, "Stage_02", "Stage_EX1");
  content.Stage("Stage_02", 5, "", "Stage_EX2", "A");
  content.Stage("Stage_EX1", 5, "", "");
  content.Stage("Stage_EX2", 5, "", "");
  test::ScopedEnv env("MAMORI_CONTENT_DIR", content.dir().string());
  CampaignRun run = Campaign({"--bot", "greedy"});
  ASSERT_EQ(run.status, 0) << run.out << run.err;
  const auto rows = Rows(run.out);
  ASSERT_EQ(rows.size(), 3u) << run.out;
  EXPECT_EQ(rows[0][0], "Stage_01");
  EXPECT_EQ(rows[0][2], "S") << "three slimes get nowhere against the bot";
  EXPECT_EQ(rows[1][0], "Stage_EX1");
  EXPECT_EQ(rows[2][0], "Stage_02");
  // Stage_EX2 takes exactly an A: the S clear of Stage_02 does not open it.
  EXPECT_EQ(rows[2][2], "S");
  // The part in brackets names both secret stages of the content, whether reached or not.
  EXPECT_EQ(SecretLine(run.out), "secret stages reached: Stage_EX1 (of Stage_EX1, Stage_EX2)") << run.out;
  EXPECT_EQ(run.err.find("has no stage file"), std::string::npos) << "an empty m_unlockStageName is a clean end";
}

TEST(CampaignCommandTest, WithNobodyPlayingEveryStageIsLostAndStillTried) {
  test::FixtureContent content;
  // With a single life the first enemy to get through ends the battle, which is why each row below
  // shows one life lost and one break-through.
  content.Stage("Stage_01", 1, "Stage_02", "Stage_EX1");
  content.Stage("Stage_02", 1, "Stage_03", "");
  content.Stage("Stage_03", 1, "", "");
  content.Stage("Stage_EX1", 1, "", "");
  test::ScopedEnv env("MAMORI_CONTENT_DIR", content.dir().string());
  test::TempFolder data;
  // The folder "new" does not exist yet; the command has to make it.
  CampaignRun run = Campaign({"--bot", "none", "--data-dir", (data.path() / "new").string()}, true);
  EXPECT_EQ(run.status, 1) << run.out << run.err;
  const auto rows = Rows(run.out);
  ASSERT_EQ(rows.size(), 3u) << run.out;
  for (size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i][0], "Stage_0" + std::to_string(i + 1));
    EXPECT_EQ(rows[i][1], "gameover");
    EXPECT_EQ(rows[i][2], "-");
    EXPECT_EQ(rows[i][3], "1") << "lives lost";
    EXPECT_EQ(rows[i][4], "1") << "break-throughs";
  }
  EXPECT_EQ(SecretLine(run.out), "secret stages reached: none (of Stage_EX1)");
  // On a terminal the bar is redrawn in place.
  EXPECT_NE(run.err.find("\r["), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("] 3/3 Stage_03"), std::string::npos) << run.err;
  // The given folder keeps the save the run made.
  EXPECT_TRUE(fs::exists(data.path() / "new" / "PlayerPrefs.txt"));
}

TEST(CampaignCommandTest, BadArgumentsAndAFolderWithASaveExitWithTwo) {
  test::TempFolder folder;
  const fs::path saved = folder.path() / "saved";
  fs::create_directory(saved);
  // An empty file is enough: it is the presence of PlayerPrefs.txt that makes the folder count as
  // used.
  std::ofstream(saved / "PlayerPrefs.txt") << "";
  const fs::path file = folder.path() / "file";
  std::ofstream(file) << "x";
  struct Case {
    std::vector<std::string> args;
    std::string says;
  };
  const Case cases[] = {
      {{"--bogus"}, "unknown option \"--bogus\""},
      {{"--seed"}, "--seed needs a value"},
      {{"--seed", "-1"}, "--seed \"-1\" is not a whole number from 0 to "},
      {{"--bot", "smart"}, "--bot \"smart\" is not one of: greedy, casual, none"},
      // The campaign takes --now as every command that runs scenes does; a bad one is refused alike.
      {{"--now", "2020-01-01"}, "--now \"2020-01-01\" is not a time of the form YYYY-MM-DDTHH:MM:SSZ"},
      {{"Stage_01"}, "unexpected word \"Stage_01\""},
      {{"--data-dir", saved.string()}, "already holds a save (PlayerPrefs.txt); the campaign starts from a fresh save"},
      {{"--data-dir", file.string()}, "is not a folder"},
  };
  // Each refusal has the same shape: status 2, a single line on err that starts with the command's
  // name, and no table.
  for (const Case& c : cases) {
    CampaignRun run = Campaign(c.args);
    EXPECT_EQ(run.status, 2) << c.args[0];
    EXPECT_EQ(run.err.rfind("mamori campaign: ", 0), 0u) << run.err;
    EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << "one line: " << run.err;
    EXPECT_TRUE(run.out.empty());
  }
  std::ifstream kept(saved / "PlayerPrefs.txt");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "") << "the save is left as it was";
}

}  // namespace
}  // namespace mamori

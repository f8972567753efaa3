#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/AutoplayCommand.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempFolder.h"

namespace mamori {
namespace {

struct AutoplayRun {
  int status;
  std::string out, err;
  nlohmann::json line() const { return nlohmann::json::parse(out.substr(0, out.find('\n'))); }
};

AutoplayRun Autoplay(std::vector<std::string> args) {
  std::ostringstream out, err;
  int status = RunAutoplayCommand(args, out, err);
  return {status, out.str(), err.str()};
}

TEST(AutoplayCommandTest, AStageWithNoFriendsIsLostAfterEveryLifeIsTaken) {
  AutoplayRun run = Autoplay({"--stage", "Stage_01", "--bot", "none"});
  ASSERT_EQ(run.status, 0) << run.err;
  nlohmann::json j = run.line();
  EXPECT_EQ(j["stage"], "Stage_01");
  EXPECT_EQ(j["result"], "gameover");
  EXPECT_TRUE(j["rank"].is_null());
  EXPECT_EQ(j["life"], 0);
  EXPECT_EQ(j["breakthrough"], 5);
  EXPECT_EQ(j["beans"], 0);
  EXPECT_GT(j["game_seconds"].get<double>(), 20.0);
  EXPECT_EQ(j["hash"].get<std::string>().size(), 16u);
  // Keys in the contract's order, one line.
  EXPECT_EQ(run.out.find("{\"stage\":"), 0u);
  EXPECT_EQ(run.out.back(), '\n');
  EXPECT_NE(run.err.find("autoplay: Stage_01 10 s"), std::string::npos) << "progress on stderr";
}

TEST(AutoplayCommandTest, TheSameSeedPlaysTheSameBattle) {
  AutoplayRun a = Autoplay({"--stage", "Stage_02", "--seed", "7"});
  AutoplayRun b = Autoplay({"--stage", "Stage_02", "--seed", "7"});
  ASSERT_EQ(a.status, 0);
  EXPECT_EQ(a.out, b.out);
  // Pinned: a change here means battles no longer replay as they did.
  EXPECT_EQ(Autoplay({"--stage", "Stage_01", "--seed", "1"}).line()["hash"], "6078d57e0ad4f416");
}

TEST(AutoplayCommandTest, DoubleSpeedHalvesTheFramesAndTimeoutStops) {
  AutoplayRun normal = Autoplay({"--stage", "Stage_01"});
  AutoplayRun fast = Autoplay({"--stage", "Stage_01", "--speed", "2"});
  const double ratio = normal.line()["frames"].get<double>() / fast.line()["frames"].get<double>();
  EXPECT_NEAR(ratio, 2.0, 0.05);
  AutoplayRun cut = Autoplay({"--stage", "Stage_01", "--max-seconds", "5"});
  EXPECT_EQ(cut.line()["result"], "timeout");
  EXPECT_NEAR(cut.line()["game_seconds"].get<double>(), 5.0, 0.02);
}

TEST(AutoplayCommandTest, BadArgumentsExitWithTwo) {
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"--stage"},
      {"--stage", "Stage_99"},
      {"--stage", "01_SelectLevel"},
      {"--stage", "Stage_01", "--speed", "3"},
      {"--stage", "Stage_01", "--bot", "clever"},
      {"--stage", "Stage_01", "--seed", "-1"},
      {"--stage", "Stage_01", "--max-seconds", "0"},
      {"--stage", "Stage_01", "--frobnicate", "1"},
  };
  for (const auto& args : cases) {
    AutoplayRun run = Autoplay(args);
    EXPECT_EQ(run.status, 2) << (args.empty() ? "" : args.back());
    EXPECT_TRUE(run.out.empty());
    EXPECT_NE(run.err.find("mamori autoplay: "), std::string::npos);
  }
}

TEST(AutoplayCommandTest, AnUnusableTmpdirIsAnErrorAndAnEmptyOneMeansTmp) {
  test::TempFolder folder;
  const std::filesystem::path file = folder.path() / "a file";
  test::WriteBytes(file, "x");
  const std::filesystem::path usable = folder.path() / "tmp";
  const std::filesystem::path missing = folder.path() / "missing";
  std::filesystem::create_directory(usable);
  struct Case {
    std::string tmpdir;
    int status;
    std::string says;  // on stderr
  };
  const Case cases[] = {
      {"", 0, ""},
      {usable.string(), 0, ""},
      {missing.string(), 1, "TMPDIR \"" + missing.string() + "\" is unusable ("},
      {file.string(), 1, "TMPDIR \"" + file.string() + "\" is unusable (not a folder)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("TMPDIR=" + c.tmpdir);
    test::ScopedEnv env("TMPDIR", c.tmpdir);
    AutoplayRun run = Autoplay({"--stage", "Stage_01", "--max-seconds", "0.5"});
    EXPECT_EQ(run.status, c.status) << run.err;
    if (c.status == 0) {
      EXPECT_EQ(run.line()["result"], "timeout");
    } else {
      EXPECT_EQ(run.err.rfind("mamori autoplay: " + c.says, 0), 0u) << run.err;
      EXPECT_NE(run.err.find("--data-dir"), std::string::npos) << run.err;
      EXPECT_EQ(run.out, "");
    }
  }
  EXPECT_TRUE(std::filesystem::is_empty(usable)) << "the run's own data folder is removed";
}

}  // namespace
}  // namespace mamori

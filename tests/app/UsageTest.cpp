/*
 * Checks the help and error texts at two levels: AsksForHelp is called directly with argument
 * lists, and the built program is run through a shell for its real output and exit status. The
 * tests of the second kind skip themselves when the program is not there.
 */
#include "app/Usage.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace mamori {
namespace {

namespace fs = std::filesystem;

TEST(UsageTest, HelpIsAskedForAmongTheOptionsButNotInSavesValues) {
  struct Case {
    const char* command;
    std::vector<std::string> args;
    bool help;
  };
  // For save, the flag counts only where the subcommand could stand: after "--data-dir d" it still
  // does, after set or get it is an operand.
  const Case cases[] = {
      {"play", {"--help"}, true},
      {"play", {"--frames", "10", "-h"}, true},
      {"autoplay", {"--stage", "Stage_01", "--help"}, true},
      {"campaign", {"--seed", "3"}, false},
      {"save", {"--help"}, true},
      {"save", {"help"}, true},
      {"save", {"--data-dir", "d", "--help"}, true},
      {"save", {"--data-dir", "--help", "dump"}, false},  // a folder named so
      {"save", {"set", "Name", "System.String", "--help"}, false},  // a value like any other
      {"save", {"get", "-h"}, false},
  };
  for (const Case& c : cases) {
    std::string line = c.command;
    for (const std::string& a : c.args) line += " " + a;
    EXPECT_EQ(AsksForHelp(c.command, c.args), c.help) << line;
  }
}

struct ProgramRun {
  // Stays -1 when the program cannot be started or does not exit normally, which no real exit
  // status equals.
  int exitCode = -1;
  std::string out;
};

// stdout, and stderr too when `withStderr`.
ProgramRun RunProgram(const std::string& args, bool withStderr = false) {
  const fs::path program = fs::path(MAMORI_BINARY_DIR) / "app" / "mamori";
  ProgramRun run;
  // The quotes keep a path with spaces whole, while args stays outside them for the shell to
  // split. popen reads stdout alone, so stderr is either merged into it or dropped.
  FILE* pipe = popen(("'" + program.string() + "' " + args + (withStderr ? " 2>&1" : " 2>/dev/null")).c_str(), "r");
  if (!pipe) return run;
  char buffer[512];
  for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) run.out.append(buffer, n);
  const int status = pclose(pipe);
  // pclose gives a wait status, not the exit code: on Linux an exit with 2 arrives as 512.
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

TEST(UsageTest, EveryCommandsHelpPrintsItsUsageAndSucceeds) {
  if (!fs::exists(fs::path(MAMORI_BINARY_DIR) / "app" / "mamori")) GTEST_SKIP() << "the game is not built";
  for (const char* command : {"play", "save", "autoplay", "screenshot", "campaign"}) {
    const ProgramRun run = RunProgram(std::string(command) + " --help");
    EXPECT_EQ(run.exitCode, 0) << command;
    // rfind from position 0 can match only at the very start, so nothing may be printed before the
    // usage line.
    EXPECT_EQ(run.out.rfind("usage: mamori " + std::string(command), 0), 0u) << command << ":\n" << run.out;
  }
  const ProgramRun all = RunProgram("--help");
  EXPECT_EQ(all.exitCode, 0);
  EXPECT_NE(all.out.find("--bot none|greedy"), std::string::npos) << all.out;
  EXPECT_NE(all.out.find("mamori screenshot"), std::string::npos) << all.out;
}

TEST(UsageTest, AnUnknownCommandIsOneLineOnStderrAndStatusTwo) {
  if (!fs::exists(fs::path(MAMORI_BINARY_DIR) / "app" / "mamori")) GTEST_SKIP() << "the game is not built";
  const ProgramRun run = RunProgram("bogus", true);
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(run.out,
            "mamori: unknown command \"bogus\" (play, save, autoplay, screenshot or campaign; mamori --help shows "
            "their usage)\n");
}

}  // namespace
}  // namespace mamori

/*
 * Runs the play command in process, with scripted taps, with the greedy bot or in a real window,
 * and judges it by its status, its printed lines and the files it leaves. The fixture's folder
 * takes the save, the recordings and the pictures of one test. Replay tests record a session, play
 * the file back on a fresh save and compare the hash line and the scene lines of both outputs. The
 * small text helpers below cut those lines out of the output.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include <SDL_image.h>

#include "app/PlayCommand.h"
#include "platform/backend/WindowBackend.h"
#include "tests/app/FixtureContent.h"
#include "tests/support/ScopedEnv.h"
#include "debug/DebugSwitch.h"
#include "tests/support/TempFolder.h"

namespace mamori {
namespace {
namespace fs = std::filesystem;

struct PlayCommandTest : ::testing::Test {
  test::TempFolder folder;
  // A reference into `folder`, so it has to be declared after it.
  const fs::path& dir = folder.path();
  // For headless runs on the fixture's own folder. `args` is a copy, so the two options can be put
  // in front of the test's own; tests that need another folder, a window or the bot call
  // PlayAsGiven() instead.
  int Play(std::vector<std::string> args, std::string& out, std::string& err) {
    args.insert(args.begin(), {"--headless", "--data-dir", dir.string()});
    return PlayAsGiven(args, out, err);
  }
  // Both strings are replaced at each call, not added to, so whatever a later comparison needs
  // must be kept in a variable of its own.
  int PlayAsGiven(const std::vector<std::string>& args, std::string& out, std::string& err) {
    std::ostringstream o, e;
    int status = RunPlayCommand(args, o, e);
    out = o.str();
    err = e.str();
    return status;
  }
};

// The line "mamori play: hash ..." of a run's output.
std::string HashLine(const std::string& out) {
  // An output without the line gives an empty string, and two of those would compare equal.
  const size_t at = out.find("mamori play: hash ");
  return at == std::string::npos ? std::string() : out.substr(at, out.find('\n', at) - at);
}

// The seed a run reports ("mamori play: seed N").
std::string SeedOf(const std::string& out) {
  const std::string key = "mamori play: seed ";
  const size_t at = out.find(key);
  // The length is the line's end less its start less the key. For "mamori play: seed 42" at
  // position 0 the newline is at 20 and the key is 18 long, which leaves the two characters "42".
  return at == std::string::npos ? std::string() : out.substr(at + key.size(), out.find('\n', at) - at - key.size());
}

// The text comes back with its line breaks; a file that cannot be opened gives an empty string.
std::string ReadText(const fs::path& path) {
  std::ifstream in(path);
  return std::string((std::istreambuf_iterator<char>(in)), {});
}

// The lines "frame N: scene NAME" of a run's output.
std::string SceneLines(const std::string& out) {
  // The frame numbers stay in the lines, so two equal results mean the same scenes opened at the
  // same frames.
  std::istringstream lines(out);
  std::string kept;
  for (std::string line; std::getline(lines, line);)
    if (line.rfind("frame ", 0) == 0) kept += line + "\n";
  return kept;
}

// No display for the length of a scope, whatever the machine has.
class NoDisplay {
 public:
  // An empty variable is still a set one, so both are removed altogether. The members are built
  // before this body runs, which lets them see the machine's own values first.
  NoDisplay() : display_("DISPLAY", ""), wayland_("WAYLAND_DISPLAY", "") {
    ::unsetenv("DISPLAY");
    ::unsetenv("WAYLAND_DISPLAY");
  }

 private:
  test::ScopedEnv display_, wayland_;
};

TEST_F(PlayCommandTest, HeadlessPlayTapsThroughToTheFirstBattleAndItsEnd) {
  std::string out, err;
  const fs::path picture = dir / "last.png";
  // No taps are given, so the command's default ones have to lead from the title into the battle.
  ASSERT_EQ(Play({"--screenshot", picture.string()}, out, err), 0) << err;
  EXPECT_NE(out.find("frame 0: scene 00_Title\n"), std::string::npos) << out;
  EXPECT_NE(out.find(": scene 01_SelectLevel\n"), std::string::npos) << out;
  EXPECT_NE(out.find(": scene Stage_01\n"), std::string::npos) << out;
  EXPECT_NE(out.find(": scene 09_GameOver\n"), std::string::npos) << "no friends yet: the battle is lost\n" << out;
  EXPECT_NE(out.find("0 errors"), std::string::npos) << out;
  // The loaded surface belongs to the test and is freed below. It is asserted first, as a null one
  // could not be asked for its size.
  SDL_Surface* png = IMG_Load(picture.c_str());
  ASSERT_NE(png, nullptr) << IMG_GetError();
  EXPECT_EQ(png->w, 1920);
  EXPECT_EQ(png->h, 1080);
  SDL_FreeSurface(png);
}

TEST_F(PlayCommandTest, ARecordedSessionReplaysToTheSameHash) {
  const fs::path record = dir / "session.taps";
  std::string out, err;
  // The default taps open the first battle, and a few of the field's own.
  ASSERT_EQ(Play({"--frames", "700", "--seed", "42", "--record", record.string(), "--taps",
                  "frame 30 tap 960,740; frame 150 tap 960,420; frame 400 tap 900,600 hold 3; frame 420 tap 1000,620 "
                  "hold 20"},
                 out, err),
            0)
      << err;
  // Kept here because `out` is used again for a later run.
  const std::string hash = HashLine(out);
  // Sixteen characters of hash must follow the words. This also rules out that the comparison with
  // the replay is one of two empty strings.
  ASSERT_EQ(hash.size(), std::string("mamori play: hash ").size() + 16) << out;
  EXPECT_NE(out.find(": scene Stage_01\n"), std::string::npos) << out;
  EXPECT_NE(out.find("taps recorded -> " + record.string()), std::string::npos) << out;
  EXPECT_EQ(SeedOf(out), "42") << out;
  // The line breaks on both sides make this a whole line: "seed 421" would not pass.
  EXPECT_NE(ReadText(record).find("\nseed 42\n"), std::string::npos) << ReadText(record);

  // The replay draws from the recorded seed, not from the headless default.
  test::TempFolder fresh;
  std::string replayOut;
  // Neither a seed nor a frame count is passed, so both must come from the recording. The save
  // folder is a new one, as the first run has already written to `dir`.
  ASSERT_EQ(PlayAsGiven({"--taps-file", record.string(), "--data-dir", fresh.path().string()}, replayOut, err), 0)
      << err;
  EXPECT_EQ(HashLine(replayOut), hash) << replayOut;
  EXPECT_EQ(SceneLines(replayOut), SceneLines(out));
  EXPECT_NE(replayOut.find("ran 700 frames"), std::string::npos) << "to the recorded end\n" << replayOut;
  EXPECT_EQ(SeedOf(replayOut), "42") << replayOut;
  // Headless without a seed anywhere: 1, so that scripted runs stay the same.
  ASSERT_EQ(Play({"--frames", "2"}, out, err), 0) << err;
  EXPECT_EQ(SeedOf(out), "1") << out;
}

TEST_F(PlayCommandTest, WithoutADisplayTheBotPlaysTheNextStageAndItsRecordingReplays) {
  NoDisplay none;
  const fs::path record = dir / "bot.taps";
  std::string out, err;
  // With no display, no --headless and no taps the command picks the bot by itself, and the stage
  // from the save, which is empty here.
  ASSERT_EQ(PlayAsGiven({"--data-dir", dir.string(), "--record", record.string()}, out, err), 0) << err;
  EXPECT_NE(out.find("the greedy bot plays Stage_01 headless"), std::string::npos) << out;
  // The text stops before the letter, so the rank is left open.
  EXPECT_NE(out.find("mamori play: Stage_01 clear, rank "), std::string::npos) << out;
  // Where the picture goes when no --screenshot names another place.
  const fs::path picture = dir / "screenshots" / "Stage_01-clear.png";
  EXPECT_NE(out.find("screenshot of the clear panel -> " + picture.string()), std::string::npos) << out;
  SDL_Surface* png = IMG_Load(picture.c_str());
  ASSERT_NE(png, nullptr) << IMG_GetError();
  EXPECT_EQ(png->w, 1920);
  SDL_FreeSurface(png);
  EXPECT_NE(err.find("play: Stage_01 battle 10 s"), std::string::npos) << "progress on stderr\n" << err;
  // The clear panel was tapped: back on the stage select, with the results saved.
  EXPECT_NE(out.find("scene 01_SelectLevel, "), std::string::npos) << out;

  // Every tap of the bot's went through the pointer: the recording plays the same battle.
  test::TempFolder fresh;
  std::string replayOut;
  // The bot's run began on an empty save, so the replay needs one too; in `dir` Stage_01 is
  // already cleared.
  ASSERT_EQ(PlayAsGiven({"--taps-file", record.string(), "--data-dir", fresh.path().string()}, replayOut, err), 0)
      << err;
  EXPECT_EQ(HashLine(replayOut), HashLine(out)) << replayOut;
  EXPECT_EQ(SceneLines(replayOut), SceneLines(out));

  // The next run goes on with the stage the clear unlocked.
  ASSERT_EQ(PlayAsGiven({"--data-dir", dir.string(), "--frames", "400"}, out, err), 0) << err;
  EXPECT_NE(out.find("the greedy bot plays Stage_02 headless"), std::string::npos) << out;
}

TEST_F(PlayCommandTest, WithoutADisplayALostBattleSavesTheGameOverScreen) {
  NoDisplay none;
  test::FixtureContent content;
  content.Stage("Stage_01", 1, "", "", "S", 0);  // nothing affordable: the first slime takes the only life
  test::ScopedEnv env("MAMORI_CONTENT_DIR", content.dir().string());
  std::string out, err;
  ASSERT_EQ(PlayAsGiven({"--data-dir", dir.string(), "--screenshot", (dir / "lost.png").string()}, out, err), 0)
      << err;
  EXPECT_NE(out.find("mamori play: Stage_01 gameover, life 0 of 1, 1 break-throughs"), std::string::npos) << out;
  EXPECT_NE(out.find("screenshot of the game-over screen -> " + (dir / "lost.png").string()), std::string::npos)
      << out;
  EXPECT_TRUE(fs::exists(dir / "lost.png"));
  // Shown on the game-over screen, then its button back to the stage select.
  const size_t over = out.find(": scene 09_GameOver\n"), shot = out.find("screenshot of"),
               back = out.find(": scene 01_SelectLevel\n", over == std::string::npos ? 0 : over);
  // Positions in the text stand for the order of events. A missing game-over scene gives npos, the
  // largest value, and fails here; a missing screenshot fails at the next check.
  EXPECT_LT(over, shot) << out;
  EXPECT_LT(shot, back) << out;
  // Needed on its own: npos is greater than any position, so the check above would pass without a
  // way back. The search for it began at the game-over scene, because the stage select may also
  // appear before the battle.
  EXPECT_NE(back, std::string::npos) << out;
}

TEST_F(PlayCommandTest, AWindowSessionReplaysHeadlessFrameForFrame) {
  // Without a display the test is skipped, but where MAMORI_REQUIRE_DISPLAY is set it fails, so a
  // run that was meant to have one cannot pass by skipping.
  if (!WindowBackend::DisplayPresent()) {
    if (std::getenv("MAMORI_REQUIRE_DISPLAY")) FAIL() << "xvfb-run gave no usable display";
    GTEST_SKIP() << "no display here; ctest runs this under xvfb-run -a";
  }
  const fs::path record = dir / "window.taps";
  std::string out, err;
  ASSERT_EQ(PlayAsGiven({"--data-dir", dir.string(), "--frames", "90", "--record", record.string()}, out, err), 0)
      << err;
  ASSERT_NE(out.find("mamori play: window "), std::string::npos) << out;
  std::ifstream in(record);
  const std::string script((std::istreambuf_iterator<char>(in)), {});
  // No seed was asked for, so the expected one is read from the run's own output.
  EXPECT_NE(script.find("\nseed " + SeedOf(out) + "\n"), std::string::npos) << script;
  // The recording holds the screen's size because taps are positions on it, and a headless run
  // would otherwise use another one, 1920x1080.
  EXPECT_NE(script.find("frame 1 screen 1280x720\n"), std::string::npos) << "the window's own size\n" << script;
  EXPECT_NE(script.find("frame 90 end\n"), std::string::npos) << script;

  // The window ran at the fixed step: the same frames give the same hash, and the same game time.
  test::TempFolder fresh;
  std::string replayOut;
  ASSERT_EQ(PlayAsGiven({"--taps-file", record.string(), "--data-dir", fresh.path().string()}, replayOut, err), 0)
      << err;
  EXPECT_EQ(HashLine(replayOut), HashLine(out)) << out << replayOut;
  // 90 frames of 1/60 s make 1.5 seconds, in the replay as in the window.
  EXPECT_NE(replayOut.find("ran 90 frames (1.5 game seconds)"), std::string::npos) << replayOut;
  EXPECT_NE(out.find("ran 90 frames (1.5 game seconds)"), std::string::npos) << out;
  EXPECT_EQ(SeedOf(replayOut), SeedOf(out)) << "the recorded seed\n" << replayOut;

  // A person's next launch is another game: a seed of its own, unless one is asked for.
  std::string again;
  ASSERT_EQ(PlayAsGiven({"--data-dir", dir.string(), "--frames", "2"}, again, err), 0) << err;
  EXPECT_NE(SeedOf(again), SeedOf(out)) << out << again;
  ASSERT_EQ(PlayAsGiven({"--data-dir", dir.string(), "--frames", "2", "--seed", "5"}, again, err), 0) << err;
  EXPECT_EQ(SeedOf(again), "5") << again;
}

// The title's debug entry stands at the lower right, in a release build only with --debug.
TEST_F(PlayCommandTest, TheDebugSceneIsReachedFromTheTitleOfAReleaseBuildOnlyWithDebug) {
  for (bool debug : {false, true}) {
    SCOPED_TRACE(debug);
    std::vector<std::string> args = {"--frames", "60", "--taps", "frame 20 tap 1620,955"};
    if (debug) args.push_back("--debug");
    std::string out, err;
    ASSERT_EQ(Play(args, out, err), 0) << err;
    // One check serves both rounds: the scene must appear exactly when --debug is given or the
    // build is a debug one, where it shows up even without the option.
    EXPECT_EQ(out.find(": scene Debug\n") != std::string::npos, debug || DebugSwitch::IsDebugBuild()) << out;
  }
}

// A run that logged a content error is no success, headless or with the bot.
TEST_F(PlayCommandTest, AContentErrorMakesTheRunFail) {
  test::FixtureContent content;
  content.Stage("Stage_01", 5, "", "");
  // Valid JSON with a number where the list belongs, so the file parses and the field is refused.
  std::ofstream(content.dir() / "data" / "enemies.json") << "{\"enemies\": 3}";
  test::ScopedEnv env("MAMORI_CONTENT_DIR", content.dir().string());
  std::string out, err;
  // The log writes to the process's own stderr, not to the `err` stream handed to the command, so
  // the two are checked apart.
  testing::internal::CaptureStderr();
  const int status = Play({"--frames", "60"}, out, err);
  // Capturing ends before the first check, so that messages of the checks are not swallowed.
  const std::string terminal = testing::internal::GetCapturedStderr();
  EXPECT_EQ(status, 1) << out;
  EXPECT_NE(terminal.find("enemies.json: field enemies: expected an array"), std::string::npos) << terminal;
  EXPECT_NE(err.find("mamori play: 1 error logged"), std::string::npos) << err;
}

// The terminal gets what a person should act on; --verbose gives the log's every line.
TEST_F(PlayCommandTest, TheLogsPlainLinesReachTheTerminalOnlyWithVerbose) {
  for (bool verbose : {false, true}) {
    SCOPED_TRACE(verbose);
    // A new save for each round, so that --verbose is the one thing that differs.
    test::TempFolder fresh;
    std::vector<std::string> args = {"--headless", "--data-dir", fresh.path().string(), "--frames", "400"};
    if (verbose) args.push_back("--verbose");
    std::string out, err;
    testing::internal::CaptureStderr();
    const int status = PlayAsGiven(args, out, err);
    const std::string terminal = testing::internal::GetCapturedStderr();
    ASSERT_EQ(status, 0) << err;
    // Compares two truths: the line must be there with --verbose and must be absent without it.
    EXPECT_EQ(terminal.find("HandleRewardedAdLoaded event received") != std::string::npos, verbose) << terminal;
  }
}

TEST_F(PlayCommandTest, BadOptionsExitWithTwo) {
  const fs::path broken = dir / "broken.taps";
  // The first entry is sound and the second is not, which shows that the message counts entries
  // from 1 and names the right one.
  std::ofstream(broken) << "frame 1 tap 1,1\nframe 2 tip 3,3\n";
  const std::vector<std::vector<std::string>> cases = {
      {"--frames", "0"},
      {"--frames", "x"},
      {"--taps", "frame x tap 1,1"},
      {"--bogus"},
      {"--data-dir"},
      {"--taps-file", (dir / "missing.taps").string()},
      {"--taps-file", broken.string()},
      {"--taps-file", dir.string()},
      {"--taps", "frame 1 tap 1,1", "--taps-file", broken.string()},
      {"--record"},
      {"--seed", "-1"}};
  // Play() puts a valid --headless and --data-dir in front, so in the case {"--data-dir"} it is
  // the second, last one that lacks its value.
  for (const auto& args : cases) {
    std::string out, err;
    EXPECT_EQ(Play(args, out, err), 2) << args[0];
    EXPECT_EQ(err.rfind("mamori play: ", 0), 0u) << err;
  }
  std::string out, err;
  EXPECT_EQ(Play({"--taps", "frame x tap 1,1"}, out, err), 2);
  // Matches the beginning alone; the reason after the colon is left open here, while the next
  // message is compared in full.
  EXPECT_EQ(err.rfind("mamori play: --taps has a fault in tap script entry 1 (\"frame x tap 1,1\"): ", 0), 0u)
      << err;
  EXPECT_EQ(Play({"--taps-file", broken.string()}, out, err), 2);
  EXPECT_EQ(err, "mamori play: --taps-file \"" + broken.string() +
                     "\" has a fault in tap script entry 2 (\"frame 2 tip 3,3\"): expected \"tap\" after \"frame 2\", "
                     "found \"tip\"\n");
  EXPECT_EQ(Play({"--taps", "frame 1 tap 1,1", "--taps-file", broken.string()}, out, err), 2);
}

}  // namespace
}  // namespace mamori

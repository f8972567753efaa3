#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include <SDL_image.h>

#include "app/PlayCommand.h"
#include "debug/DebugSwitch.h"
#include "tests/support/TempFolder.h"

namespace mamori {
namespace {
namespace fs = std::filesystem;

struct PlayCommandTest : ::testing::Test {
  test::TempFolder folder;
  const fs::path& dir = folder.path();
  int Play(std::vector<std::string> args, std::string& out, std::string& err) {
    args.insert(args.begin(), {"--headless", "--data-dir", dir.string()});
    std::ostringstream o, e;
    int status = RunPlayCommand(args, o, e);
    out = o.str();
    err = e.str();
    return status;
  }
};

TEST_F(PlayCommandTest, HeadlessPlayTapsThroughToTheFirstBattleAndItsEnd) {
  std::string out, err;
  const fs::path picture = dir / "last.png";
  ASSERT_EQ(Play({"--screenshot", picture.string()}, out, err), 0) << err;
  EXPECT_NE(out.find("frame 0: scene 00_Title\n"), std::string::npos) << out;
  EXPECT_NE(out.find(": scene 01_SelectLevel\n"), std::string::npos) << out;
  EXPECT_NE(out.find(": scene Stage_01\n"), std::string::npos) << out;
  EXPECT_NE(out.find(": scene 09_GameOver\n"), std::string::npos) << "no friends yet: the battle is lost\n" << out;
  EXPECT_NE(out.find("0 errors"), std::string::npos) << out;
  SDL_Surface* png = IMG_Load(picture.c_str());
  ASSERT_NE(png, nullptr) << IMG_GetError();
  EXPECT_EQ(png->w, 1920);
  EXPECT_EQ(png->h, 1080);
  SDL_FreeSurface(png);
}

// The title's debug entry stands at the lower right, in a release build only with --debug.
TEST_F(PlayCommandTest, TheDebugSceneIsReachedFromTheTitleOfAReleaseBuildOnlyWithDebug) {
  for (bool debug : {false, true}) {
    SCOPED_TRACE(debug);
    std::vector<std::string> args = {"--frames", "60", "--taps", "frame 20 tap 1620,955"};
    if (debug) args.push_back("--debug");
    std::string out, err;
    ASSERT_EQ(Play(args, out, err), 0) << err;
    EXPECT_EQ(out.find(": scene Debug\n") != std::string::npos, debug || DebugSwitch::IsDebugBuild()) << out;
  }
}

TEST_F(PlayCommandTest, BadOptionsExitWithTwo) {
  const std::vector<std::vector<std::string>> cases = {
      {"--frames", "0"}, {"--frames", "x"}, {"--taps", "frame x tap 1,1"}, {"--bogus"}, {"--data-dir"}};
  for (const auto& args : cases) {
    std::string out, err;
    EXPECT_EQ(Play(args, out, err), 2) << args[0];
    EXPECT_EQ(err.rfind("mamori play: ", 0), 0u) << err;
  }
  std::string out, err;
  EXPECT_EQ(Play({"--taps", "frame x tap 1,1"}, out, err), 2);
  EXPECT_EQ(err.rfind("mamori play: --taps has a fault in tap script entry 1 (\"frame x tap 1,1\"): ", 0), 0u)
      << err;
}

}  // namespace
}  // namespace mamori

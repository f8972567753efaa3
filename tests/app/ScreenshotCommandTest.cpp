/*
 * Calls RunScreenshotCommand with argument lists and checks what comes back by three ways: the
 * exit status, the text in the two streams, and the files left on disk. Status 0 means a saved
 * picture, 1 a run that failed to write or logged an error, and 2 a call refused for its
 * arguments. The fixture makes a scratch folder before each test and removes it afterwards. The
 * last tests are about the target path: an old picture must survive a failed write, a link must
 * stay a link, and a pipe or device must be left as it was.
 */
#include "app/ScreenshotCommand.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>
#include <filesystem>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <SDL.h>
#include <SDL_image.h>

#include "debug/DebugSwitch.h"
#include "platform/core/Files.h"
#include "tests/app/FixtureContent.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempFolder.h"

namespace mamori {
namespace {

namespace fs = std::filesystem;

struct ScreenshotCommandTest : ::testing::Test {
  // The process id keeps test processes running side by side apart; tests within one process reuse
  // the path one after another.
  fs::path tmp = fs::path(testing::TempDir()) / ("screenshot_" + std::to_string(::getpid()));
  // Both streams keep growing from one Run to the next, so a test clears err before it looks for a
  // later run's message.
  std::ostringstream out, err;

  void SetUp() override { fs::create_directories(tmp); }
  void TearDown() override { fs::remove_all(tmp); }

  int Run(std::vector<std::string> args) {
    // Goes in front of the test's own arguments, so each run's data directory lies in the scratch
    // folder and is removed with it.
    args.insert(args.begin(), {"--data-dir", (tmp / "data").string()});
    return RunScreenshotCommand(args, out, err);
  }
};

TEST_F(ScreenshotCommandTest, SavesTheTitleSceneAtTheAskedSize) {
  const fs::path png = tmp / "title.png";
  ASSERT_EQ(Run({"--scene", "00_Title", "--out", png.string(), "--frames", "3", "--size", "640x360"}), 0)
      << err.str();
  EXPECT_NE(out.str().find("00_Title"), std::string::npos) << out.str();

  SDL_Surface* picture = IMG_Load(png.string().c_str());
  ASSERT_NE(picture, nullptr) << IMG_GetError();
  EXPECT_EQ(picture->w, 640);
  EXPECT_EQ(picture->h, 360);
  SDL_FreeSurface(picture);
  // A finished run may leave nothing behind under the target's name plus ".tmp".
  EXPECT_FALSE(fs::exists(png.string() + ".tmp"));
}

// The debug tools' scene is pictured as `play --debug` shows it.
TEST_F(ScreenshotCommandTest, TheDebugSceneIsPicturedWithDebug) {
  const fs::path png = tmp / "debug.png";
  ASSERT_EQ(Run({"--scene", "Debug", "--out", png.string(), "--size", "640x360", "--debug"}), 0) << err.str();
  EXPECT_TRUE(fs::exists(png));
  if (DebugSwitch::IsDebugBuild()) return;  // there the scene is always offered
  // The picture of the first run still stands, so the refusal shows only in the status and in a
  // message from this second run.
  err.str("");
  EXPECT_EQ(Run({"--scene", "Debug", "--out", png.string()}), 2);
  EXPECT_NE(err.str().find("the debug tools' scenes come with --debug"), std::string::npos) << err.str();
}

// The picture is made, but a run that logged a content error is no success.
TEST_F(ScreenshotCommandTest, AContentErrorFailsThePictureRun) {
  test::FixtureContent content;
  content.Stage("Stage_01", 5, "", "");
  // A number where an array belongs: this is the one error that the summary below counts.
  std::ofstream(content.dir() / "data" / "enemies.json") << "{\"enemies\": 3}";
  test::ScopedEnv env("MAMORI_CONTENT_DIR", content.dir().string());
  const fs::path png = tmp / "title.png";
  testing::internal::CaptureStderr();  // the errors are echoed as they come
  const int status = Run({"--scene", "00_Title", "--out", png.string(), "--size", "320x180"});
  const std::string echoed = testing::internal::GetCapturedStderr();
  EXPECT_EQ(status, 1);
  EXPECT_NE(echoed.find("enemies.json: field enemies: expected an array"), std::string::npos) << echoed;
  // The error itself went to the process's own stderr, captured above; the closing count goes to
  // the stream handed to Run.
  EXPECT_NE(err.str().find("mamori screenshot: 1 error logged"), std::string::npos) << err.str();
  EXPECT_TRUE(fs::exists(png));
}

struct BadCall {
  std::vector<std::string> args;
  int status;
  // Only a pointer: for the unwritable case it points into a string of the test, which has to
  // outlive the table.
  const char* says;
};

TEST_F(ScreenshotCommandTest, RefusesBadCallsWithOneLine) {
  const std::string png = (tmp / "x.png").string();
  const std::string unwritable = (tmp / "missing folder" / "x.png").string();
  // The sizes fail in different ways: no height, a zero width, a third part, a width out of range.
  // Only the last case has well-formed arguments; its folder does not exist, so it fails at
  // writing, with 1 instead of 2.
  const BadCall cases[] = {
      {{"--scene", "No_Such_Scene", "--out", png}, 2, "unknown scene \"No_Such_Scene\""},
      {{"--scene", "00_Title", "--out", png, "--size", "640"}, 2, "--size \"640\""},
      {{"--scene", "00_Title", "--out", png, "--size", "0x100"}, 2, "--size \"0x100\""},
      {{"--scene", "00_Title", "--out", png, "--size", "640x360x2"}, 2, "--size \"640x360x2\""},
      {{"--scene", "00_Title", "--out", png, "--size", "99999x100"}, 2, "--size \"99999x100\""},
      {{"--scene", "00_Title", "--out", png, "--frames", "0"}, 2, "--frames \"0\""},
      {{"--scene", "00_Title", "--out", png, "--frames", "many"}, 2, "--frames \"many\""},
      {{"--scene", "00_Title"}, 2, "--out"},
      {{"--out", png}, 2, "--scene"},
      {{"--scene", "00_Title", "--out", png, "--zoom", "2"}, 2, "unknown option \"--zoom\""},
      {{"--scene", "00_Title", "--out"}, 2, "--out needs a value"},
      {{"--scene", "00_Title", "--out", unwritable, "--size", "64x36"}, 1, unwritable.c_str()},
  };
  for (const BadCall& c : cases) {
    SCOPED_TRACE(c.says);
    out.str({});
    err.str({});
    EXPECT_EQ(Run(c.args), c.status);
    const std::string text = err.str();
    EXPECT_NE(text.find(c.says), std::string::npos) << text;
    // Exactly one newline, so neither a usage text nor a second message may follow the refusal.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
    EXPECT_FALSE(fs::exists(png));
  }
}

// A disk with no room left.
ssize_t DiskFull(int, const void*, size_t) {
  // Reports failure the way write(2) does, with -1 and errno, so the message can be checked
  // against strerror(ENOSPC).
  errno = ENOSPC;
  return -1;
}

TEST_F(ScreenshotCommandTest, ReplacesOnlyARegularFileAndKeepsTheOldPictureWhenTheDiskIsFull) {
  const fs::path png = tmp / "old.png";
  ASSERT_EQ(Run({"--scene", "00_Title", "--out", png.string(), "--size", "64x36"}), 0) << err.str();
  const auto old = test::ReadBytes(png);
  // Two empty results would also compare equal further down, so there must be real bytes to keep.
  ASSERT_TRUE(old && old->size() > 8);

  Files::SetWriteFunctionForTests(DiskFull);
  err.str({});
  const int status = Run({"--scene", "00_Title", "--out", png.string(), "--size", "32x18"});
  // The replacement stays in force until it is reset, so it is taken out before any check can
  // leave the test.
  Files::SetWriteFunctionForTests(nullptr);
  EXPECT_EQ(status, 1);
  EXPECT_NE(err.str().find(std::strerror(ENOSPC)), std::string::npos) << err.str();
  EXPECT_EQ(test::ReadBytes(png), old);
  // The failed run left no partial file next to the old picture either.
  EXPECT_EQ(test::FileNames(tmp), std::vector<std::string>{"old.png"});

  // Through a symbolic link the picture it points to is replaced.
  fs::create_symlink("old.png", tmp / "link.png");
  ASSERT_EQ(Run({"--scene", "00_Title", "--out", (tmp / "link.png").string(), "--size", "32x18"}), 0) << err.str();
  // Renaming a new file onto the link's own path would have turned the link into a regular file
  // and left old.png 64 wide.
  EXPECT_TRUE(fs::is_symlink(tmp / "link.png"));
  SDL_Surface* picture = IMG_Load(png.string().c_str());
  ASSERT_NE(picture, nullptr) << IMG_GetError();
  EXPECT_EQ(picture->w, 32);
  SDL_FreeSurface(picture);
}

TEST_F(ScreenshotCommandTest, RefusesATargetThatIsNotARegularFile) {
  const fs::path fifo = tmp / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  // Opening a pipe for writing normally waits for a reader, and there is none here, so the refusal
  // has to come before such an open. Writes to /dev/full fail with ENOSPC.
  for (const fs::path& target : {fifo, fs::path("/dev/full")}) {
    SCOPED_TRACE(target);
    // symlink_status looks at the path itself, so a target replaced by a regular file would show
    // as a changed type.
    const fs::file_type before = fs::symlink_status(target).type();
    err.str({});
    EXPECT_EQ(Run({"--scene", "00_Title", "--out", target.string(), "--size", "32x18"}), 1);
    EXPECT_NE(err.str().find("cannot write " + target.string() + ": it is a "), std::string::npos) << err.str();
    EXPECT_NE(err.str().find(", not a regular file"), std::string::npos) << err.str();
    EXPECT_EQ(fs::symlink_status(target).type(), before);
  }
  EXPECT_EQ(test::FileNames(tmp), std::vector<std::string>{"fifo"});
}

}  // namespace
}  // namespace mamori

// The built game, run as a child: it draws through the SDL module beside it,
// opens the module only when it draws, and says so when the module is missing.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/backend/SdlBackends.h"
#include "tests/support/TempFolder.h"

namespace mamori {
namespace {

namespace fs = std::filesystem;

// The path in the build tree, fixed at compile time by a macro. The module is expected in the same
// folder.
const fs::path kProgram = fs::path(MAMORI_BINARY_DIR) / "app" / "mamori";

// exitCode stays -1 when the program did not exit by itself, so a crash never looks like success.
struct Child {
  int exitCode = -1;
  std::string err;  // stderr, with the dynamic loader's notes on what it opened
};

// Runs `program args` with LD_DEBUG=files; stdout is dropped.
Child RunGame(const fs::path& program, const std::string& args, const fs::path& folder) {
  // Lies in the test's folder and is overwritten by each run there.
  const fs::path errFile = folder / "stderr.txt";
  // The paths are in single quotes so that spaces survive the shell. `args` goes in as it is and
  // is split into words, so a caller has to quote the paths inside it.
  const std::string command = "LD_DEBUG=files '" + program.string() + "' " + args + " --data-dir '" +
                              (folder / "data").string() + "' >/dev/null 2>'" + errFile.string() + "'";
  Child child;
  const int status = std::system(command.c_str());
  // std::system gives a wait status, not the exit code, so it has to be unpacked.
  child.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream in(errFile);
  child.err.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return child;
}

bool Mentions(const Child& child, const std::string& text) { return child.err.find(text) != std::string::npos; }

class SdlModuleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Skipping in SetUp also keeps the test body from running.
    if (!fs::exists(kProgram)) GTEST_SKIP() << "the game is not built at " << kProgram;
  }
  test::TempFolder folder;
};

// Looks for libRecast first, a library the program does load. Without that line, an empty log
// would make the two checks for absence pass for nothing.
TEST_F(SdlModuleTest, AHeadlessBattleNeverLoadsSdl) {
  const Child child = RunGame(kProgram, "autoplay --stage Stage_01 --bot none --max-seconds 3", folder.path());
  EXPECT_NE(child.err.find("file=libRecast"), std::string::npos) << "LD_DEBUG gave no notes:\n" << child.err;
  EXPECT_FALSE(Mentions(child, kSdlModuleFile)) << child.err;
  EXPECT_FALSE(Mentions(child, "libSDL2")) << child.err;
}

// The module's full path is searched for, so a copy picked up from a system folder would fail the
// test.
TEST_F(SdlModuleTest, APictureIsDrawnThroughTheModuleBesideTheProgram) {
  const fs::path picture = folder.path() / "title.png";
  const Child child = RunGame(kProgram, "screenshot --scene 00_Title --size 320x180 --out '" + picture.string() + "'",
                              folder.path());
  ASSERT_EQ(child.exitCode, 0) << child.err;
  EXPECT_TRUE(Mentions(child, "file=" + (kProgram.parent_path() / kSdlModuleFile).string())) << child.err;
  std::ifstream in(picture, std::ios::binary);
  // Filled with zero bytes, so a file shorter than 8 bytes cannot match the PNG signature.
  std::string head(8, '\0');
  in.read(head.data(), 8);
  EXPECT_EQ(head, "\x89PNG\r\n\x1a\n");
}

// Only the program is copied, so its new folder holds no module. The message must name the path
// beside the copy, which also shows that the lookup follows the running program and does not fall
// back to the build tree.
TEST_F(SdlModuleTest, WithoutTheModuleAPictureFailsNamingIt) {
  const fs::path lone = folder.path() / "mamori";
  fs::copy_file(kProgram, lone);
  const Child child = RunGame(lone, "screenshot --scene 00_Title --size 320x180 --out '" +
                                        (folder.path() / "x.png").string() + "'",
                              folder.path());
  EXPECT_NE(child.exitCode, 0);
  EXPECT_NE(child.err.find("mamori screenshot: cannot open the SDL module: " + (folder.path() / kSdlModuleFile).string()),
            std::string::npos)
      << child.err;
  // A failed run must not leave an empty or partial picture.
  EXPECT_FALSE(fs::exists(folder.path() / "x.png"));
}

}  // namespace
}  // namespace mamori

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "bench/BenchSave.h"
#include "platform/core/Engine.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempFolder.h"

namespace mamori {
namespace {

namespace fs = std::filesystem;

// A benchmark's save folder goes where the game's own headless runs put theirs,
// so a machine whose /tmp is small or shared can send both elsewhere.
TEST(BenchSaveTest, TheSaveFolderIsMadeInTmpdirAndLeavesNothingThere) {
  test::TempFolder tmp;
  test::ScopedEnv env("TMPDIR", tmp.path().string());
  Engine engine{EngineConfig{.seed = 1, .logEcho = false}};
  {
    BenchSave save(engine);
    EXPECT_EQ(save.dir().parent_path(), tmp.path());
    EXPECT_TRUE(fs::is_directory(save.dir()));
  }
  EXPECT_TRUE(fs::is_empty(tmp.path())) << "the folder goes with its save";
}

}  // namespace
}  // namespace mamori

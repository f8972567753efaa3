#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/core/Files.h"
#include "tests/support/TempFolder.h"

namespace mamori {
namespace {
namespace fs = std::filesystem;

TEST(FilesTest, DataFolderComesFromTheFirstSourceGiven) {
  struct Case {
    DataDirSources sources;
    const char* expected;
  };
  const Case cases[] = {
      {{"/cli", "/env", "/xdg", "/home/u"}, "/cli"},
      {{"", "/env", "/xdg", "/home/u"}, "/env"},
      {{"", "", "/xdg", "/home/u"}, "/xdg/mamori"},
      {{"", "", "", "/home/u"}, "/home/u/.local/share/mamori"},
  };
  for (const Case& c : cases) EXPECT_EQ(ResolveDataDir(c.sources), fs::path(c.expected));
}

struct FilesIo : ::testing::Test {
  test::TempFolder folder;
  const fs::path& dir = folder.path();
};

TEST_F(FilesIo, AtomicWriteReplacesTheFileAndLeavesNoTemporary) {
  fs::path file = dir / "sub" / "a.txt";
  EXPECT_EQ(Files::WriteAllTextAtomic(file, "one"), "");
  EXPECT_EQ(Files::WriteAllTextAtomic(file, "two"), "");
  ReadResult r = Files::ReadAllText(file);
  EXPECT_EQ(r.status, ReadStatus::Ok);
  EXPECT_EQ(r.text, "two");
  int entries = 0;
  for ([[maybe_unused]] auto& e : fs::directory_iterator(file.parent_path())) ++entries;
  EXPECT_EQ(entries, 1);
}

TEST_F(FilesIo, AFailedWriteKeepsTheOldFile) {
  fs::path file = dir / "a.txt";
  ASSERT_EQ(Files::WriteAllTextAtomic(file, "keep"), "");
  fs::create_directory(dir / "blocked");
  // A folder where the file should go cannot be replaced by a file.
  EXPECT_NE(Files::WriteAllTextAtomic(dir / "blocked", "x"), "");
  EXPECT_EQ(Files::ReadAllText(file).text, "keep");
}

TEST_F(FilesIo, ReadTellsMissingFromUnreadable) {
  EXPECT_EQ(Files::ReadAllText(dir / "nope").status, ReadStatus::Missing);
  fs::create_directory(dir / "folder");
  ReadResult r = Files::ReadAllText(dir / "folder");
  EXPECT_EQ(r.status, ReadStatus::Unreadable);
  EXPECT_FALSE(r.error.empty());
}

}  // namespace
}  // namespace mamori

/*
 * Checks how the data folder is chosen and how Files reads and atomically replaces text on a real
 * file system. The write tests share one pattern: set up a target, write, then look at the
 * returned error, the target's content and the folder's listing, since a failed write must change
 * nothing and leave no temporary behind. Failures come from real obstacles such as folders, FIFOs
 * and permission bits, except the full disk, which is played by a replaced write function.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>
#include <filesystem>

#include "platform/core/Files.h"
#include "tests/support/TempFolder.h"

namespace mamori {
namespace {
namespace fs = std::filesystem;

// A winner from the first two places is the folder itself, while the third gets "mamori" appended
// and the home folder ".local/share/mamori".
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

// Each test gets a fixture of its own and so a folder of its own. `dir` is initialised from
// `folder` and must stay declared after it.
struct FilesIo : ::testing::Test {
  test::TempFolder folder;
  const fs::path& dir = folder.path();
};

TEST_F(FilesIo, AtomicWriteReplacesTheFileAndLeavesNoTemporary) {
  // Nothing here makes "sub", so the first write has to create the parent folder as well.
  fs::path file = dir / "sub" / "a.txt";
  EXPECT_EQ(Files::WriteAllTextAtomic(file, "one").error(), "");
  EXPECT_EQ(Files::WriteAllTextAtomic(file, "two").error(), "");
  ReadResult r = Files::ReadAllText(file);
  EXPECT_EQ(r.status, ReadStatus::Ok);
  EXPECT_EQ(r.text, "two");
  // A temporary left beside the file would make this 2.
  int entries = 0;
  for ([[maybe_unused]] auto& e : fs::directory_iterator(file.parent_path())) ++entries;
  EXPECT_EQ(entries, 1);
}

TEST_F(FilesIo, AFailedWriteKeepsTheOldFile) {
  fs::path file = dir / "a.txt";
  ASSERT_EQ(Files::WriteAllTextAtomic(file, "keep").error(), "");
  fs::create_directory(dir / "blocked");
  // A folder where the file should go cannot be replaced by a file.
  EXPECT_NE(Files::WriteAllTextAtomic(dir / "blocked", "x").error(), "");
  EXPECT_EQ(Files::ReadAllText(file).text, "keep");
}

TEST_F(FilesIo, ReadTellsMissingFromUnreadable) {
  EXPECT_EQ(Files::ReadAllText(dir / "nope").status, ReadStatus::Missing);
  // A missing folder on the way counts as Missing too, just like a missing file.
  EXPECT_EQ(Files::ReadAllText(dir / "no folder" / "nope").status, ReadStatus::Missing);
  fs::create_directory(dir / "folder");
  ReadResult r = Files::ReadAllText(dir / "folder");
  EXPECT_EQ(r.status, ReadStatus::Unreadable);
  EXPECT_EQ(r.error, "it is a folder");

  // A file where a folder of the path should be hides what the path holds.
  test::WriteBytes(dir / "plain", "x");
  r = Files::ReadAllText(dir / "plain" / "sub" / "PlayerPrefs.txt");
  EXPECT_EQ(r.status, ReadStatus::Unreadable);
  // The message names the part of the path that is a file, "plain", and not the direct parent
  // "sub", which does not exist.
  EXPECT_EQ(r.error, "its folder " + (dir / "plain").string() + " is a file, not a folder");
}

// Each target the atomic write must not replace, made in `dir`; it must be
// the same kind of thing afterwards.
struct RefusedTarget {
  const char* name;
  // Sets up the target and returns its path; the device case creates nothing and points outside
  // `dir`.
  std::function<fs::path(const fs::path& dir)> make;
  // A fragment the error must contain after its "cannot write <path>: " start.
  const char* says;
};

TEST_F(FilesIo, OnlyARegularFileOrNothingIsReplaced) {
  const std::vector<RefusedTarget> cases = {
      {"FIFO",
       [](const fs::path& d) {
         EXPECT_EQ(::mkfifo((d / "fifo").c_str(), 0644), 0);
         return d / "fifo";
       },
       "it is a FIFO, not a regular file"},
      {"symbolic link to a FIFO",
       [](const fs::path& d) {
         EXPECT_EQ(::mkfifo((d / "fifo2").c_str(), 0644), 0);
         // The relative link is resolved from the folder that holds it, so it leads to d /
         // "fifo2".
         fs::create_symlink("fifo2", d / "link");
         return d / "link";
       },
       "it is a FIFO"},
      {"folder",
       [](const fs::path& d) {
         fs::create_directory(d / "sub");
         return d / "sub";
       },
       "it is a folder"},
      {"device", [](const fs::path&) { return fs::path("/dev/full"); }, "it is a character device"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path target = c.make(dir);
    // symlink_status does not follow links, so in the link case this checks that the link itself
    // is still a link.
    const fs::file_type before = fs::symlink_status(target).type();
    const std::string error = Files::WriteAllTextAtomic(target, "data").error();
    EXPECT_NE(error.find("cannot write " + target.string() + ": "), std::string::npos) << error;
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
    EXPECT_EQ(fs::symlink_status(target).type(), before);
  }
  for (const auto& entry : fs::directory_iterator(dir))
    EXPECT_EQ(entry.path().string().find(".tmp-"), std::string::npos) << entry.path();
}

TEST_F(FilesIo, AWriteThroughASymbolicLinkReplacesWhatItPointsToAndKeepsTheMode) {
  fs::create_directory(dir / "real");
  const fs::path target = dir / "real" / "file.txt";
  test::WriteBytes(target, "old");
  // Mode 0640 differs from the 0644 a new file gets under the common umask 022, so a replacement
  // that did not take over the mode would show.
  fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  fs::create_symlink("real/file.txt", dir / "link1");  // relative
  fs::create_symlink(dir / "link1", dir / "link2");    // a link to a link

  // link2 leads to link1 and that to real/file.txt; both must be followed to the end, or a link
  // would be replaced by a file.
  ASSERT_EQ(Files::WriteAllTextAtomic(dir / "link2", "new").error(), "");
  EXPECT_TRUE(fs::is_symlink(dir / "link1"));
  EXPECT_TRUE(fs::is_symlink(dir / "link2"));
  EXPECT_EQ(test::ReadBytes(target), "new");
  EXPECT_EQ(fs::status(target).permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(test::FileNames(dir / "real"), std::vector<std::string>{"file.txt"});

  // A link to nothing yet: the file it names is made.
  fs::create_symlink("real/later.txt", dir / "dangling");
  ASSERT_EQ(Files::WriteAllTextAtomic(dir / "dangling", "made").error(), "");
  EXPECT_TRUE(fs::is_symlink(dir / "dangling"));
  EXPECT_EQ(test::ReadBytes(dir / "real" / "later.txt"), "made");
}

// Root may write anything; the bits the user set still say "do not".
TEST_F(FilesIo, AWriteProtectedFileOrFolderIsRefused) {
  const fs::path file = dir / "a.txt";
  test::WriteBytes(file, "keep");
  fs::permissions(file, fs::perms::owner_read);
  std::string error = Files::WriteAllTextAtomic(file, "x").error();
  EXPECT_EQ(error, "cannot write " + file.string() + ": it is write-protected");
  // The write bit comes back so that the next refusal can only be due to the folder.
  fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);

  // With read and execute only, names in the folder can be looked up but not added or replaced.
  fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
  error = Files::WriteAllTextAtomic(file, "x").error();
  // Restored before any check, because removing what the folder holds needs its write bit.
  fs::permissions(dir, fs::perms::owner_all);
  EXPECT_EQ(error, "cannot write " + file.string() + ": its folder " + dir.string() + " is write-protected");
  EXPECT_EQ(test::ReadBytes(file), "keep");
  EXPECT_EQ(test::FileNames(dir), std::vector<std::string>{"a.txt"});
}

// A disk that fills up after `g_room` bytes.
size_t g_room = 0;
// Stands in for write(2). With g_room at 3 and 100000 bytes asked for, the first call writes 3 and
// returns that short count; the next returns -1 with ENOSPC. A writer must therefore go on after a
// short write to learn of the error.
ssize_t WriteUntilFull(int fd, const void* data, size_t size) {
  if (g_room == 0) {
    errno = ENOSPC;
    return -1;
  }
  const size_t n = std::min(size, g_room);
  g_room -= n;
  return ::write(fd, data, n);
}

TEST_F(FilesIo, AFullDiskKeepsTheOldFileWholeAndLeavesNoTemporary) {
  const fs::path file = dir / "a.txt";
  ASSERT_EQ(Files::WriteAllTextAtomic(file, "the old file").error(), "");
  // Room 0 fails on the first call; room 3 fails when part of the new content is already written.
  for (size_t room : {size_t{0}, size_t{3}}) {
    SCOPED_TRACE(room);
    g_room = room;
    Files::SetWriteFunctionForTests(WriteUntilFull);
    const std::string error = Files::WriteAllTextAtomic(file, std::string(100000, 'x')).error();
    // Taken out straight after the one call, so that the full disk does not reach later writes.
    Files::SetWriteFunctionForTests(nullptr);
    EXPECT_NE(error.find("cannot write " + file.string()), std::string::npos) << error;
    EXPECT_NE(error.find(std::strerror(ENOSPC)), std::string::npos) << error;
    EXPECT_EQ(test::ReadBytes(file), "the old file");
    EXPECT_EQ(test::FileNames(dir), std::vector<std::string>{"a.txt"});
  }
}

}  // namespace
}  // namespace mamori

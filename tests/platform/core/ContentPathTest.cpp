/*
 * Runs ResolveContentPath over a table of paths against a temporary folder with real symbolic
 * links. An accepted path gives a file and an empty problem; a refused one gives a problem and an
 * empty file.
 */
#include "platform/core/ContentPath.h"

#include <gtest/gtest.h>

#include "tests/support/TempFolder.h"

namespace mamori {
namespace {
namespace fs = std::filesystem;

TEST(ContentPathTest, OnlyPathsInsideTheFolderResolve) {
  test::TempFolder folder;
  const fs::path content = folder.path() / "content";
  fs::create_directories(content / "art");
  fs::create_directory_symlink("/etc", content / "etc");
  fs::create_directory_symlink(content / "art", content / "pictures");
  struct Case {
    const char* path;
    const char* problem;  // empty: resolves
  };
  // None of the .svg files exist, so resolving does not require the file. The path
  // art/../art/tree.svg would end inside the folder and is still refused for its "..".
  const Case cases[] = {
      {"art/tree.svg", ""},
      {"./art/tree.svg", ""},
      {"pictures/tree.svg", ""},  // a link that stays inside
      {"art/not/yet/there.svg", ""},
      {"", "empty path"},
      {"/etc/passwd", "must be relative"},
      {"../../../../etc/passwd", "must not climb out"},
      {"art/../art/tree.svg", "must not climb out"},
      {"etc/passwd", "leads out of the content folder through a symbolic link"},
      {".", "names the content folder itself"},
  };
  for (const Case& c : cases) {
    const ContentPath r = ResolveContentPath(content, c.path);
    if (*c.problem == '\0') {
      EXPECT_EQ(r.problem, "") << c.path;
      // Path comparison is by text, so the link in pictures/tree.svg must come back as written,
      // not replaced by art.
      EXPECT_EQ(r.file, content / c.path);
    } else {
      EXPECT_NE(r.problem.find(c.problem), std::string::npos) << c.path << ": " << r.problem;
      EXPECT_TRUE(r.file.empty()) << c.path;
    }
  }
  // The explicit length of 7 keeps the zero byte inside the view; as a plain C string this would
  // end at "art/a", a valid path.
  EXPECT_NE(ResolveContentPath(content, std::string_view("art/a\0b", 7)).problem, "");
}

}  // namespace
}  // namespace mamori

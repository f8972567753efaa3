/*
 * Checks that MAMORI_CONTENT_DIR decides the content folder when it is set and the source tree's
 * folder when it is not, together with the text that tells where was searched.
 */
#include "platform/backend/ContentDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace mamori {
namespace {

TEST(ContentDirTest, TheEnvironmentWinsOverTheSourceTree) {
  const char* before = std::getenv("MAMORI_CONTENT_DIR");
  // Copied because the pointer from getenv may dangle once the variable is changed; after that,
  // before is only tested for null.
  const std::string saved = before ? before : "";

  ::unsetenv("MAMORI_CONTENT_DIR");
  EXPECT_EQ(FindContentDir(), std::filesystem::path(MAMORI_SOURCE_DIR) / "content");
  // What a message says was searched when the content is not there.
  const std::string tree = "\"" + (std::filesystem::path(MAMORI_SOURCE_DIR) / "content").string() + "\"";
  EXPECT_EQ(ContentDirSearched().find("MAMORI_CONTENT_DIR unset; looked in " + tree), 0u) << ContentDirSearched();
  ::setenv("MAMORI_CONTENT_DIR", "/elsewhere/content", 1);
  EXPECT_EQ(FindContentDir(), std::filesystem::path("/elsewhere/content"));
  EXPECT_EQ(ContentDirSearched(), "MAMORI_CONTENT_DIR \"/elsewhere/content\"");

  if (before)
    ::setenv("MAMORI_CONTENT_DIR", saved.c_str(), 1);
  else
    ::unsetenv("MAMORI_CONTENT_DIR");
}

}  // namespace
}  // namespace mamori

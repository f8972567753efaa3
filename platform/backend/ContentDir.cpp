/*
 * Picks the content folder from the environment, the source tree or the executable's folder, and
 * describes the same places for a message. A non-empty MAMORI_CONTENT_DIR wins without a check
 * that it exists; the other two must be directories.
 */
#include "platform/backend/ContentDir.h"

#include <cstdlib>
#include <system_error>

#include "platform/core/Quote.h"

namespace mamori {
namespace {

bool IsDir(const std::filesystem::path& p) {
  std::error_code ec;
  // With the error code, a path that cannot be examined counts as no directory instead of
  // throwing.
  return !p.empty() && std::filesystem::is_directory(p, ec);
}

// This file lives at <source>/platform/backend/, and CMake compiles it by its
// absolute path, so the source tree is three steps up.
std::filesystem::path SourceTreeContent() {
  std::filesystem::path self(__FILE__);
  // A relative path would depend on the working directory, so it yields no candidate.
  if (!self.is_absolute()) return {};
  return self.parent_path().parent_path().parent_path() / "content";
}

std::filesystem::path BesideExecutable() {
  std::error_code ec;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec || self.empty()) return {};
  return self.parent_path() / "content";
}

}  // namespace

std::filesystem::path FindContentDir() {
  if (const char* env = std::getenv("MAMORI_CONTENT_DIR"); env && *env) return env;
  if (auto p = SourceTreeContent(); IsDir(p)) return p;
  if (auto p = BesideExecutable(); IsDir(p)) return p;
  return {};
}

std::string ContentDirSearched() {
  if (const char* env = std::getenv("MAMORI_CONTENT_DIR"); env && *env) return "MAMORI_CONTENT_DIR " + Quote(env);
  std::string tried;
  // Empty candidates are left out, so only folders that could be worked out are named.
  for (const auto& p : {SourceTreeContent(), BesideExecutable()})
    if (!p.empty()) tried += (tried.empty() ? "" : " and ") + Quote(p.string());
  return "MAMORI_CONTENT_DIR unset; looked in " + (tried.empty() ? std::string("no folder") : tried);
}

}  // namespace mamori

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

// The build says where its source tree's content is (none for a build made
// elsewhere, which finds the folder beside the program).
std::filesystem::path SourceTreeContent() {
#ifdef MAMORI_SOURCE_CONTENT_DIR
  return MAMORI_SOURCE_CONTENT_DIR;
#else
  return {};
#endif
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
#ifdef __EMSCRIPTEN__
  // The page's data package puts the content here.
  if (IsDir("/content")) return "/content";
#endif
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

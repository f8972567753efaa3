#include "platform/core/ContentPath.h"

#include <algorithm>
#include <system_error>

namespace mamori {
namespace fs = std::filesystem;

ContentPath ResolveContentPath(const fs::path& contentDir, std::string_view path) {
  ContentPath out;
  if (path.empty()) {
    out.problem = "empty path";
    return out;
  }
  if (path.find('\0') != std::string_view::npos) {
    out.problem = "the path holds a NUL byte";
    return out;
  }
  const fs::path relative(path);
  if (relative.has_root_path()) {
    out.problem = "must be relative to the content folder";
    return out;
  }
  for (const fs::path& part : relative)
    if (part == "..") {
      out.problem = "must not climb out of the content folder with \"..\"";
      return out;
    }
  const fs::path base = contentDir.empty() ? fs::path(".") : contentDir;
  std::error_code ec;
  const fs::path root = fs::weakly_canonical(fs::absolute(base, ec), ec);
  if (ec) {
    out.problem = "the content folder cannot be resolved: " + ec.message();
    return out;
  }
  const fs::path full = fs::weakly_canonical(root / relative, ec);
  if (ec) {
    out.problem = "cannot be resolved: " + ec.message();
    return out;
  }
  // Inside means every part of the folder starts the resolved path.
  auto rootEnd = root.end();
  if (!root.empty() && root.filename().empty()) --rootEnd;  // a trailing separator
  auto [r, f] = std::mismatch(root.begin(), rootEnd, full.begin(), full.end());
  if (r != rootEnd) {
    out.problem = "leads out of the content folder through a symbolic link";
    return out;
  }
  if (f == full.end()) {
    out.problem = "names the content folder itself, not a file in it";
    return out;
  }
  out.file = base / relative;
  return out;
}

}  // namespace mamori

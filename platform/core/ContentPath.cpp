/*
 * Checks a relative path in two passes before joining it to the content folder. The first looks
 * only at the text and refuses roots, ".." and paths that name nothing; the second walks the parts
 * on disk and follows symbolic links. A refusal fills `problem` and leaves `file` empty.
 */
#include "platform/core/ContentPath.h"

#include <algorithm>
#include <system_error>

namespace mamori {
namespace fs = std::filesystem;

ContentFolder::ContentFolder(fs::path dir) : dir_(dir.empty() ? fs::path(".") : std::move(dir)) {
  std::error_code ec;
  root_ = fs::weakly_canonical(fs::absolute(dir_, ec), ec);
  if (ec) rootProblem_ = "the content folder cannot be resolved: " + ec.message();
  // The empty last part would match nothing in Inside, and every link would be refused.
  if (!root_.empty() && root_.filename().empty()) root_ = root_.parent_path();  // a trailing separator
}

bool ContentFolder::Inside(const fs::path& resolved) const {
  // Compares whole parts, not characters: /data/content2 is not inside /data/content.
  auto [r, f] = std::mismatch(root_.begin(), root_.end(), resolved.begin(), resolved.end());
  return r == root_.end();
}

ContentPath ContentFolder::Resolve(std::string_view path) const {
  ContentPath out;
  auto refuse = [&](std::string problem) {
    out.problem = std::move(problem);
    return out;
  };
  if (path.empty()) return refuse("empty path");
  if (path.find('\0') != std::string_view::npos) return refuse("the path holds a NUL byte");
  if (!rootProblem_.empty()) return refuse(rootProblem_);
  const fs::path relative(path);
  if (relative.has_root_path()) return refuse("must be relative to the content folder");
  bool named = false;
  for (const fs::path& part : relative) {
    if (part == "..") return refuse("must not climb out of the content folder with \"..\"");
    named = named || (part != "." && !part.empty());
  }
  if (!named) return refuse("names the content folder itself, not a file in it");
  // Only a link can lead out now; past the first missing part there is none.
  fs::path at = root_;
  std::error_code ec;
  for (const fs::path& part : relative) {
    if (part == "." || part.empty()) continue;
    at /= part;
    const fs::file_status st = fs::symlink_status(at, ec);
    // A missing file is not refused here; opening it reports that.
    if (ec || !fs::exists(st)) break;
    if (fs::is_symlink(st)) {
      // The walk goes on from the link's target, so links behind it are checked too.
      at = fs::weakly_canonical(at, ec);
      if (ec) return refuse("cannot be resolved: " + ec.message());
      if (!Inside(at)) return refuse("leads out of the content folder through a symbolic link");
    }
  }
  out.file = dir_ / relative;
  return out;
}

}  // namespace mamori

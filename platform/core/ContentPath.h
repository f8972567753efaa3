#pragma once
// Where a path written in a content file (a sprite, a sound) leads: only ever
// inside the content folder. The content loaders refuse anything else, and
// what opens such a path resolves it the same way.
#include <filesystem>
#include <string>
#include <string_view>

namespace mamori {

struct ContentPath {
  std::filesystem::path file;  // folder / path; empty when refused
  std::string problem;         // why the path was refused; empty when it is fine
};

// The content folder, resolved once (symbolic links followed) so that each
// path costs only a look at its own parts. An empty folder means the working one.
class ContentFolder {
 public:
  explicit ContentFolder(std::filesystem::path dir);

  // Refuses an empty or absolute path, a ".." anywhere in it, and a path that
  // leaves the folder through a symbolic link.
  ContentPath Resolve(std::string_view path) const;

  const std::filesystem::path& dir() const { return dir_; }

 private:
  bool Inside(const std::filesystem::path& resolved) const;

  std::filesystem::path dir_;
  std::filesystem::path root_;  // dir_ with every link resolved
  std::string rootProblem_;
};

inline ContentPath ResolveContentPath(const std::filesystem::path& contentDir, std::string_view path) {
  return ContentFolder(contentDir).Resolve(path);
}

}  // namespace mamori

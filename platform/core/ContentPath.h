#pragma once
// Where a path written in a content file (a sprite, a sound) leads: only ever
// inside the content folder. The content loaders refuse anything else, and
// what opens such a path resolves it the same way.
#include <filesystem>
#include <string>
#include <string_view>

namespace mamori {

struct ContentPath {
  std::filesystem::path file;  // contentDir / path; empty when refused
  std::string problem;         // why the path was refused; empty when it is fine
};

// Refuses an empty or absolute path, a ".." anywhere in it, and a path that
// leaves the folder through a symbolic link (both sides resolved with
// weakly_canonical and compared). An empty contentDir means the working folder.
ContentPath ResolveContentPath(const std::filesystem::path& contentDir, std::string_view path);

}  // namespace mamori

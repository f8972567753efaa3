#pragma once
// Where the game's content (art, data, sounds) is found at run time; image
// paths in draw lists are relative to it. Asked by the backends at start.
#include <filesystem>

namespace mamori {

// First of: $MAMORI_CONTENT_DIR, the source tree's content/ (for builds run
// from the tree), content/ next to the executable. Empty when none exists.
std::filesystem::path FindContentDir();

}  // namespace mamori

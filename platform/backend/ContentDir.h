#pragma once
// Where the game's content (art, data, sounds) is found at run time; image
// paths in draw lists are relative to it. Asked by the backends at start.
#include <filesystem>
#include <string>

namespace mamori {

// First of: $MAMORI_CONTENT_DIR, the source tree's content/ (for builds run
// from the tree), content/ next to the executable. Empty when none exists.
std::filesystem::path FindContentDir();

// Where FindContentDir looks, for a message when the content is not there:
// "MAMORI_CONTENT_DIR \"/x\"", or the folders tried when it is unset.
std::string ContentDirSearched();

}  // namespace mamori

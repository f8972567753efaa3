#pragma once
// A list of character lines, each the speaker's icon and the line, from which
// a screen draws one at random. A data asset read from a JSON file; the
// components that show a line keep their own copy.
#include <filesystem>
#include <string>
#include <vector>

#include "platform/render/Sprite.h"

namespace mamori {

struct RandomText {
  Sprite m_charaImg;
  std::string m_message;
};

struct RandomTextArray {
  std::vector<RandomText> m_texts;
};

// Far more lines than any screen needs; a bigger list is a broken file.
inline constexpr size_t kMaxRandomTexts = 1000;

// Reads {"m_texts": [{"m_charaImg": "art/...svg", "m_message": "..."}, ...]}.
// Icon paths stay inside `contentDir`. Throws DataError naming the file and
// the field when the file is missing or broken; an empty list is allowed.
RandomTextArray LoadRandomTextArray(const std::filesystem::path& file, const std::filesystem::path& contentDir);

}  // namespace mamori

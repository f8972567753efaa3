#pragma once
// The lines a friend says in the level-up room, one list per kind, read from
// content/data/lines/levelup/<kind>.json: {"m_texts": [{"m_charaImg": SPRITE,
// "m_message": TEXT}, ...]}. Loaded with the room's content and shared by its pop-ups.
#include <filesystem>
#include <string>
#include <vector>

namespace mamori {

class ContentFolder;

struct LevelUpLine {
  std::string m_charaImg;  // the speaker's icon, a picture inside the content folder
  std::string m_message;
};

struct LevelUpLines {
  std::vector<LevelUpLine> m_texts;  // never empty once loaded
};

inline constexpr size_t kMaxLevelUpLines = 256;

// Throws DataError naming the file and the field for a missing or broken
// file, an empty list, an empty message or an icon outside the content folder.
LevelUpLines LoadLevelUpLines(const std::filesystem::path& file, const ContentFolder& folder);

}  // namespace mamori

#pragma once
// The stage select's list, top to bottom, as authored in
// content/data/stage_select.json: each entry's scene (the button's name), its
// title and displayed number, and whether it is the first scenario's entry.
#include <filesystem>
#include <string>
#include <vector>

namespace mamori {

struct StageSelectEntry {
  std::string name;  // the scene the button opens and the key of its save entries
  std::string m_titleString;
  std::string m_stageNumStr;  // empty for the first scenario
  bool m_isFirstScenario = false;
};

struct StageSelectList {
  // The campaign's first stage, unlocked on a fresh save; one of the entries.
  std::string firstStage;
  std::vector<StageSelectEntry> entries;
};

inline constexpr const char* kStageSelectFile = "data/stage_select.json";
inline constexpr size_t kMaxStageSelectEntries = 200;

// Throws DataError naming the file and the field when the file is missing or
// broken: an entry without a name or title, a stage without a number, a name
// given twice, or a first stage that is not a stage entry of the list.
StageSelectList LoadStageSelectList(const std::filesystem::path& file);

}  // namespace mamori

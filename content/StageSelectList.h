#pragma once
// The stage select's list, top to bottom, as authored in
// content/data/stage_select.json: each entry's scene (the button's name), its
// title and displayed number, and whether it is the first scenario's entry.
#include <filesystem>
#include <functional>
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

// Throws DataError naming the entry's field when a stage entry names a scene
// the game does not have ("Stage_99", a path): its card would only ever show
// locked, and the stage it took the place of could not be reached. The first
// scenario's entry may name a story scene that is not there yet.
void CheckListedScenes(const StageSelectList& list, const std::filesystem::path& file,
                       const std::function<bool(const std::string&)>& sceneExists);

}  // namespace mamori

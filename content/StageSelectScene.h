#pragma once
// The stage select scene "01_SelectLevel", built from the list in
// content/data/stage_select.json: a scroll view of stage buttons named after
// their scenes, the bean count, the all-clear banner, the way back to the
// title and the settings. Also the templates of the clear and new marks.
#include <filesystem>

namespace mamori {

class Engine;

inline constexpr const char* kStageSelectScene = "01_SelectLevel";
inline constexpr const char* kClearMarkTemplate = "UI/StageSelect_Clear";
inline constexpr const char* kNewMarkTemplate = "UI/StageSelect_New";

// The list is read each time the scene is built; a broken list leaves the
// scene with an error naming the file and the field, on screen and in the log.
void RegisterStageSelectScene(Engine& engine, const std::filesystem::path& contentDir);

}  // namespace mamori

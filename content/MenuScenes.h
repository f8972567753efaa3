#pragma once
// The scenes around the battles: the title (the town and its friends, the
// start and the settings) and the game-over scene with a friend's line. The
// stage select has its own builder (StageSelectScene).
#include <filesystem>

namespace mamori {

class Engine;

inline constexpr const char* kTitleScene = "00_Title";
inline constexpr const char* kGameOverScene = "09_GameOver";

void RegisterMenuScenes(Engine& engine, const std::filesystem::path& contentDir);

}  // namespace mamori

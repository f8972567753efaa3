#pragma once
// The scenes around the battles: the title, the stage select (a plain list of
// stage buttons named after their scenes) and the game-over scene.
#include <string>
#include <vector>

namespace mamori {

class Engine;

inline constexpr const char* kTitleScene = "00_Title";

void RegisterMenuScenes(Engine& engine, std::vector<std::string> stageNames);

}  // namespace mamori

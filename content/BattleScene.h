#pragma once
// Turns a stage file into a battle scene: the field, the navigation mesh, the
// main camera, "InGameManager" with the controller, spawner and scene mover,
// "SelectFriend_Collision" and the markers. One builder for every stage.
#include <filesystem>
#include <string>
#include <vector>

namespace mamori {

class Engine;
struct StageData;

// Builds the scene of a loaded stage into the engine's world.
void BuildBattleScene(Engine& engine, const StageData& stage);

// Registers a scene per stage file (content/stages/<scene name>.json). The file
// is read when its scene loads; a broken one is an error in the log naming
// the file and the field, and the scene then only shows that error.
void RegisterStageScenes(Engine& engine, const std::filesystem::path& stagesDir);

// The stage scene names found in a folder, sorted.
std::vector<std::string> StageNames(const std::filesystem::path& stagesDir);

}  // namespace mamori

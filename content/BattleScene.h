#pragma once
// Turns a stage file into a battle scene: the field, the navigation mesh, the
// main camera, "InGameManager" with the controller, spawner and scene mover,
// the markers and the colliders that friend placement casts against: ground
// under the whole field, forbidden ground (authored zones, obstacles and all
// off the field) on layer DoNotFriendGene. One builder for every stage.
#include <filesystem>
#include <string>
#include <vector>

namespace mamori {

class Engine;
struct StageData;

// Builds the scene of a loaded stage into the engine's world. The navigation
// mesh comes first: when it cannot be built, or the goal cannot be reached
// from an entry point a wave uses, nothing else is built and DataError names
// `file` (the stage's name when empty) and the field.
void BuildBattleScene(Engine& engine, const StageData& stage, const std::filesystem::path& file = {});

// Registers a scene per stage file (content/stages/<scene name>.json). The file
// is read when its scene loads; a broken one is an error in the log naming
// the file and the field, and the scene then only shows that error. Sprite
// and sound paths must stay inside `contentDir`; waves must name enemy templates.
void RegisterStageScenes(Engine& engine, const std::filesystem::path& stagesDir,
                         const std::filesystem::path& contentDir);

// The stage scene names found in a folder, sorted.
std::vector<std::string> StageNames(const std::filesystem::path& stagesDir);

}  // namespace mamori

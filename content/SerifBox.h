#pragma once
// A speaking friend: the icon with a speech bubble beside it holding the
// line. Shared by the battle's start overlay and the game-over scene, which
// put a random line into it.
#include <filesystem>
#include <string>

#include "platform/ui/UIFactory.h"
#include "presentation/RandomTextArray.h"

namespace mamori {

class Engine;
class RandomSerif;
class Transform;

inline constexpr const char* kBattleStartLinesFile = "data/lines/battle_start.json";
inline constexpr const char* kGameOverLinesFile = "data/lines/game_over.json";

// The lines of `linesFile` under the content folder; a broken file is an
// error in the log and gives the empty list (the screen then shows no line).
RandomTextArray LoadLines(Engine& engine, const std::filesystem::path& contentDir, const char* linesFile);

// Builds icon, bubble and line under `parent` (the icon at `def`) and wires
// them, with the lines, to `serif`.
void BuildSerifBox(Engine& engine, Transform* parent, const RectDef& def, RandomSerif& serif,
                   const RandomTextArray& lines);

}  // namespace mamori

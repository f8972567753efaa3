#pragma once
// The battle screen ("UI/Canvas_InGameMain") with every reference of its root
// set, and the start overlay ("UI/Canvas_InGameStart") shown as a battle
// begins, with a friend's line drawn from content/data/lines/battle_start.json.
#include <filesystem>

namespace mamori {

class Engine;

inline constexpr const char* kBattleScreenTemplate = "UI/Canvas_InGameMain";
inline constexpr const char* kBattleStartTemplate = "UI/Canvas_InGameStart";

void RegisterBattleScreen(Engine& engine, const std::filesystem::path& contentDir);

}  // namespace mamori

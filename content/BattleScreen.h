#pragma once
// The battle screen ("UI/Canvas_InGameMain") with every reference of its root
// set, and the start overlay ("UI/Canvas_InGameStart") shown as a battle begins.
namespace mamori {

class Engine;

inline constexpr const char* kBattleScreenTemplate = "UI/Canvas_InGameMain";
inline constexpr const char* kBattleStartTemplate = "UI/Canvas_InGameStart";

void RegisterBattleScreen(Engine& engine);

}  // namespace mamori

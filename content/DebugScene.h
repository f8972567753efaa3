#pragma once
// The debug screens: the scene "Debug" with the save-deleting panel, the bean
// panel, a level panel per friend kind and a scroll view of stage panels, its
// entry on the title, and the force-clear button of the battle screen. Only
// where the debug tools are on (debug builds, `mamori play --debug`).
#include <string>
#include <vector>

namespace mamori {

class Engine;
class Transform;

inline constexpr const char* kDebugScene = "Debug";

// Registers "Debug" when the debug tools are on, else nothing.
void RegisterDebugScene(Engine& engine, std::vector<std::string> stageNames);
// The title's button that opens "Debug", when the tools are on.
void AddDebugEntry(Engine& engine, Transform* parent);
// The force-clear button "ForceClear" in the battle screen, when the tools are on.
void AddForceClearButton(Engine& engine, Transform* screenRoot);

}  // namespace mamori

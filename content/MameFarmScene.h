#pragma once
// The bean farm's scene "MameFarm": the field with its two backgrounds and
// six bean pictures, the planting dialog, the harvest notice and the way back.
namespace mamori {

class Engine;

inline constexpr const char* kMameFarmScene = "MameFarm";

void RegisterMameFarm(Engine& engine);

}  // namespace mamori

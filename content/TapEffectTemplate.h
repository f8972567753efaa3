#pragma once
// The effect camera that mbTapEffect makes in every scene: a camera of its
// own layer, drawn after the main camera, with the tap's particle systems.
#include <cstdint>

namespace mamori {

class Engine;

inline constexpr const char* kTapEffectCameraPath = "Effects/TapEffectCamera";
// Only the effect camera draws this layer; main cameras should leave it out.
inline constexpr int kTapEffectLayer = 5;

void RegisterTapEffectTemplate(Engine& engine);

}  // namespace mamori

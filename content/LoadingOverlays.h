#pragma once
// The two loading overlays the scene mover puts up while a scene loads.
namespace mamori {

class Engine;

// "UI/Canvas_Loading" (full screen, with a progress slider) and
// "UI/Canvas_Loading_NotFullScreen" (small, no progress).
void RegisterLoadingOverlays(Engine& engine);

}  // namespace mamori

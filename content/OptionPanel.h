#pragma once
// The settings panel's template: a sheet over the screen with the music and
// sound-effect volume sliders, the full-screen switch and a close button.
// The title and the stage select open it.
namespace mamori {

class Engine;

inline constexpr const char* kOptionPanelTemplate = "UI/Canvas_Option";

void RegisterOptionPanel(Engine& engine);

}  // namespace mamori

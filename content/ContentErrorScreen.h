#pragma once
// The screen a scene shows in place of content that cannot be used: what is
// wrong (the file and the field) and the way back to the stage select, so a
// player is never left with nothing to tap.
#include <string>

namespace mamori {

class Engine;

// Builds it into the scene being built: camera, a canvas named `canvasName`,
// the heading and message, a scene mover and the "ステージ選択へ" button.
void BuildContentErrorScreen(Engine& engine, const std::string& canvasName, const std::string& heading,
                             const std::string& message);

}  // namespace mamori

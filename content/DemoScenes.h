#pragma once
// Placeholder scenes that prove the loop runs until the real screens exist:
// a title that moves on to the stage select by itself, and an empty stage select.
namespace mamori {

class Engine;

void RegisterDemoScenes(Engine& engine);

}  // namespace mamori

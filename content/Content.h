#pragma once
// Registers every scene builder and object template of the game with an
// engine. The app calls it once at start; tests call it on their own engines.
namespace mamori {

class Engine;

void RegisterContent(Engine& engine);

// The scene the game opens with.
inline constexpr const char* kFirstScene = "00_Title";

}  // namespace mamori

#pragma once
// Registers every scene builder and object template of the game with an
// engine. The app calls it once at start; tests call it on their own engines.
#include <filesystem>

namespace mamori {

class Engine;

// With the content folder found at run time, or given.
void RegisterContent(Engine& engine);
void RegisterContent(Engine& engine, const std::filesystem::path& contentDir);

// The scene the game opens with.
inline constexpr const char* kFirstScene = "00_Title";

}  // namespace mamori

#pragma once
// The story scenes: one scene per story sheet under content/data/story (named
// as in story/StorySceneNames.h), the backgrounds and characters the sheets
// name as templates, and the notice shown in place of a sheet that cannot be
// played.
#include <filesystem>
#include <string>

namespace mamori {

class Engine;
struct StoryCatalog;

inline constexpr const char* kStoryDataFolder = "data/story";
inline constexpr const char* kStoryBackgroundPrefix = "Story/BG/";
inline constexpr const char* kStoryCharaPrefix = "Story/Chara/";

// Registers the templates and every story scene. A sheet is read when its
// scene is built, so that a broken one shows its error in that scene.
void RegisterStoryScenes(Engine& engine, const std::filesystem::path& contentDir);
// The same with the sheets read from another folder.
void RegisterStoryScenes(Engine& engine, const std::filesystem::path& contentDir,
                         const std::filesystem::path& sheetFolder);

// What the sheets may name in this engine: its scenes, the story
// backgrounds, and the story characters with their skeletons.
StoryCatalog MakeStoryCatalog(Engine& engine, const std::filesystem::path& contentDir);

}  // namespace mamori

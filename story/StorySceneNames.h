#pragma once
// The names of the story scenes, kept here only: the opening before the
// first stage, one scene after each of a few stages, and the ending after the
// last. Each scene plays the sheet of the same name under content/data/story.
#include <array>
#include <string>
#include <vector>

namespace mamori {

inline constexpr const char* kStoryOpeningScene = "Story_Opening";
inline constexpr const char* kStoryEndingScene = "Story_Ending";
// The stages whose clear leads into a story scene of their own ("Story_05").
inline constexpr std::array<int, 5> kStoryAfterStages = {5, 10, 15, 20, 25};
// The last stage of the campaign; its clear leads into the ending.
inline constexpr int kLastStage = 30;

// "Story_05" for 5.
std::string StorySceneAfterStage(int stage);
// The story scene a stage's clear leads to ("Story_05" for "Stage_05", the
// ending for "Stage_30"); "" for a stage followed by none.
std::string StorySceneAfter(const std::string& stageScene);
// Every story scene, the opening first and the ending last.
std::vector<std::string> StorySceneNames();

}  // namespace mamori

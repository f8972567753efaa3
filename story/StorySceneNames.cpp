/*
 * Builds story scene names from stage numbers. The scene after a stage is found by comparing its
 * name with names built the same way, so no digits are parsed.
 */
#include "story/StorySceneNames.h"

#include <cstdio>

namespace mamori {
namespace {

std::string Numbered(const char* prefix, int n) {
  char buf[32];
  // Pads to two digits: 5 gives "Stage_05", so "Stage_5" matches no stage.
  std::snprintf(buf, sizeof buf, "%s%02d", prefix, n);
  return buf;
}

}  // namespace

std::string StorySceneAfterStage(int stage) { return Numbered("Story_", stage); }

std::string StorySceneAfter(const std::string& stageScene) {
  if (stageScene == Numbered("Stage_", kLastStage)) return kStoryEndingScene;
  for (int stage : kStoryAfterStages)
    if (stageScene == Numbered("Stage_", stage)) return StorySceneAfterStage(stage);
  return {};
}

std::vector<std::string> StorySceneNames() {
  std::vector<std::string> names{kStoryOpeningScene};
  for (int stage : kStoryAfterStages) names.push_back(StorySceneAfterStage(stage));
  names.push_back(kStoryEndingScene);
  return names;
}

}  // namespace mamori

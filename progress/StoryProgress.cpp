/*
 * Keeps the played-story marks in the preference store, and one pending return scene in a
 * function-local static that lasts for the run and is not saved.
 */
#include "progress/StoryProgress.h"

#include <utility>

#include "progress/PreferenceStore.h"

namespace mamori {
namespace {

std::string& ReturnScene() {
  static std::string scene;
  return scene;
}

}  // namespace

std::string StoryProgress::Key(std::string_view storyScene) { return std::string(storyScene) + "_seen"; }

bool StoryProgress::IsSeen(std::string_view storyScene) {
  return PreferenceStore::Instance().GetBoolWithoutDefault(Key(storyScene));
}

void StoryProgress::MarkSeen(std::string_view storyScene) {
  PreferenceStore& store = PreferenceStore::Instance();
  // A story already marked returns before the set, so a replay causes no flush here.
  if (store.GetBoolWithoutDefault(Key(storyScene))) return;
  store.SetBool(Key(storyScene), true);
  store.Flush();
}

void StoryProgress::ReturnAfterNextStory(std::string scene) { ReturnScene() = std::move(scene); }

// The exchange leaves an empty string behind, so a second take without a new ReturnAfterNextStory
// returns empty.
std::string StoryProgress::TakeReturnScene() { return std::exchange(ReturnScene(), {}); }

}  // namespace mamori

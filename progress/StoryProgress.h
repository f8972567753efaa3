#pragma once
// Which story scenes this save has played ("<story scene>_seen", a boolean
// entry beside the stage entries), and where a story watched again from the
// stage select goes back to. Static only, like `save`.
#include <string>
#include <string_view>

namespace mamori {

class StoryProgress {
 public:
  StoryProgress() = delete;

  static std::string Key(std::string_view storyScene);
  // Reads store nothing: a story never played has no entry.
  static bool IsSeen(std::string_view storyScene);
  // Written at once, as the story starts.
  static void MarkSeen(std::string_view storyScene);

  // A replay: the next story scene built leaves for this scene instead of its
  // sheet's next one. Set by whoever opens the story; taken once.
  static void ReturnAfterNextStory(std::string scene);
  static std::string TakeReturnScene();
};

}  // namespace mamori

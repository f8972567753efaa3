#pragma once
// Which tutorial steps this save has shown, and whether the player skipped
// the rest: boolean entries "Tutorial_<step key>" and "Tutorial_SkipAll" in
// the save data, beside the game's own. Static only, like `save`.
#include <string>
#include <string_view>

namespace mamori {

class TutorialProgress {
 public:
  TutorialProgress() = delete;

  static std::string Key(std::string_view stepKey);
  static constexpr std::string_view kSkipAllKey = "Tutorial_SkipAll";

  // Reads store nothing: a save that never met the tutorial has no entries.
  static bool IsSeen(std::string_view stepKey);
  // Both write the save file at once.
  static void MarkSeen(std::string_view stepKey);
  static bool IsSkipped();
  // No step shows again in this save.
  static void SkipAll();
};

}  // namespace mamori

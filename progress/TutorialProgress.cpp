/*
 * Maps a step key to a prefixed boolean entry in the preference store. Nothing here calls Flush,
 * and a step key of "SkipAll" would share the entry that skips the whole tutorial.
 */
#include "progress/TutorialProgress.h"

#include "progress/PreferenceStore.h"

namespace mamori {

std::string TutorialProgress::Key(std::string_view stepKey) { return "Tutorial_" + std::string(stepKey); }

bool TutorialProgress::IsSeen(std::string_view stepKey) {
  return PreferenceStore::Instance().GetBoolWithoutDefault(Key(stepKey));
}

void TutorialProgress::MarkSeen(std::string_view stepKey) { PreferenceStore::Instance().SetBool(Key(stepKey), true); }

bool TutorialProgress::IsSkipped() { return PreferenceStore::Instance().GetBoolWithoutDefault(kSkipAllKey); }

void TutorialProgress::SkipAll() { PreferenceStore::Instance().SetBool(kSkipAllKey, true); }

}  // namespace mamori

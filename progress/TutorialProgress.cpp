#include "progress/TutorialProgress.h"

#include "progress/PreferenceStore.h"

namespace mamori {

std::string TutorialProgress::Key(std::string_view stepKey) { return "Tutorial_" + std::string(stepKey); }

bool TutorialProgress::IsSeen(std::string_view stepKey) {
  return PreferenceStore::Instance().GetBoolWithoutDefault(Key(stepKey));
}

// A mark is written at once: a game closed in the middle of the battle does not show the step again.
void TutorialProgress::MarkSeen(std::string_view stepKey) {
  PreferenceStore& store = PreferenceStore::Instance();
  store.SetBool(Key(stepKey), true);
  store.Flush();
}

bool TutorialProgress::IsSkipped() { return PreferenceStore::Instance().GetBoolWithoutDefault(kSkipAllKey); }

void TutorialProgress::SkipAll() {
  PreferenceStore& store = PreferenceStore::Instance();
  store.SetBool(kSkipAllKey, true);
  store.Flush();
}

}  // namespace mamori

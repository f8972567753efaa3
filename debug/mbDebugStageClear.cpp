/*
 * Fills the panel's controls from the save at start; after that each setter writes its own
 * control's value back. The object's name is the save key in both directions, so renaming the
 * object points the panel at another stage. A control that was not found is neither filled nor
 * saved.
 */
#include "debug/mbDebugStageClear.h"

#include <vector>

#include "platform/ui/Dropdown.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "progress/save.h"

namespace mamori {

void mbDebugStageClear::Start() {
  std::vector<Toggle*> toggles;
  gameObject().GetComponentsInChildren(toggles, true);
  for (Toggle* toggle : toggles) {
    // Toggles are told apart by object name alone; of two with the same name, the later in the
    // list is kept.
    if (toggle->gameObject().name() == "Toggle_Clear") m_clearToggle = toggle;
    if (toggle->gameObject().name() == "Toggle_UnLock") m_unLockToggle = toggle;
  }
  m_rankDropD = gameObject().GetComponentInChildren<Dropdown>(true);
  const std::string& stage = gameObject().name();
  if (Text* name = m_stageName.Get()) name->text = stage;
  // Shown without telling the controls' listeners: showing is not editing.
  const bool cleared = save::Load_ClearFlag(stage);
  if (Toggle* t = m_clearToggle.Get()) t->SetIsOnWithoutNotify(cleared);
  const bool unlocked = save::Load_UnLockFlag(stage);
  if (Toggle* t = m_unLockToggle.Get()) t->SetIsOnWithoutNotify(unlocked);
  const ClearRank rank = save::Load_ClearRank(stage);
  if (Dropdown* d = m_rankDropD.Get()) d->SetValueWithoutNotify(static_cast<int>(rank));
}

void mbDebugStageClear::SetClearFlag() {
  if (Toggle* t = m_clearToggle.Get()) save::Save_ClearFlag(gameObject().name(), t->isOn());
}

void mbDebugStageClear::SetUnLockFlag() {
  if (Toggle* t = m_unLockToggle.Get()) save::Save_UnLockFlag(gameObject().name(), t->isOn());
}

void mbDebugStageClear::SetClearRank() {
  Dropdown* d = m_rankDropD.Get();
  if (!d) return;
  // A value that is no rank gives an empty result, and the stored rank stays.
  if (auto rank = ClearRankFromValue(d->value())) save::Save_ClearRank(gameObject().name(), *rank);
}

}  // namespace mamori

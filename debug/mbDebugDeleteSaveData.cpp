/*
 * Shows and hides the confirmation dialog by switching its object active or inactive;
 * DeleteAllSaveData itself asks nothing, so the dialog is the only step before the deletion.
 */
#include "debug/mbDebugDeleteSaveData.h"

#include "platform/core/GameObject.h"
#include "progress/save.h"

namespace mamori {

void mbDebugDeleteSaveData::Start() { HideDeleteDialog(); }

void mbDebugDeleteSaveData::ShowDeleteDialog() {
  if (GameObject* dialog = m_Dialog.Get()) dialog->SetActive(true);
}

void mbDebugDeleteSaveData::HideDeleteDialog() {
  if (GameObject* dialog = m_Dialog.Get()) dialog->SetActive(false);
}

void mbDebugDeleteSaveData::DeleteAllSaveData() {
  save::DeleteAllSave();
  HideDeleteDialog();
}

}  // namespace mamori

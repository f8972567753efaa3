#pragma once
// The debug panel that deletes all save data, behind a confirmation dialog.
// A plain component on the panel; its buttons call the three operations.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace mamori {

class mbDebugDeleteSaveData : public Component {
 public:
  Ref<GameObject> m_Dialog;

  void Start() override;

  void ShowDeleteDialog();
  void HideDeleteDialog();
  // Empties the save data, then closes the dialog.
  void DeleteAllSaveData();
};

}  // namespace mamori

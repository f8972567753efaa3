#pragma once
// The debug button that clears the running battle at once, ranked by the
// enemies that broke through so far, and ends it as a real clear does: no
// more waves, and the field empty. A plain component on the battle screen.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace mamori {

class mbInGameManager;

class mbDebugForceClear : public Component {
 public:
  Ref<mbInGameManager> m_gm;

  void Start() override;
  // The battle controller clears a battle once: a second press does nothing.
  void ForceClear();

 private:
  void EndBattle();
};

}  // namespace mamori

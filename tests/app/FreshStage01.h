#pragma once
// Stage_01 opened directly on a fresh save, silent, for a bot to play at the
// pointer: what the bots' tests share. Owned by the test.
#include "battle/mbInGameManager.h"
#include "content/Content.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "progress/StoreBinding.h"
#include "tests/support/TempFolder.h"

namespace mamori::test {

struct FreshStage01 {
  AudioSystem::SilentScope silent;
  TempFolder folder;
  Engine engine{EngineConfig{.seed = 1, .logEcho = false}};
  StoreBinding binding{folder.path() / "PlayerPrefs.txt", &engine.log(), &engine.clock()};
  mbInGameManager* manager = nullptr;

  FreshStage01() {
    RegisterContent(engine);
    engine.scenes().LoadNow("Stage_01");
    GameObject* managerObject = engine.world().Find("InGameManager");
    manager = managerObject ? managerObject->GetComponent<mbInGameManager>() : nullptr;
  }
  ~FreshStage01() { engine.world().DestroyAll(); }
};

}  // namespace mamori::test

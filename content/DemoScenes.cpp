/*
 * Builds two placeholder scenes: a title whose component waits and then asks the scene mover
 * beside it for the stage select, and a stage select that holds only a mover.
 */
#include "content/DemoScenes.h"

#include "platform/core/Engine.h"
#include "progress/mbGameManager.h"
#include "progress/mbSceneMover.h"

namespace mamori {
namespace {

// Waits on the title for a moment, then opens the stage select as a button would.
class TitleAutoAdvance : public Component {
 public:
  float m_waitSeconds = 1.0f;

  void Start() override { StartRoutine(Advance()); }

 private:
  Routine Advance() {
    co_await WaitSeconds{m_waitSeconds};
    // The mover is fetched from the same object after the wait; without one the title simply
    // stays.
    if (auto* mover = GetComponent<mbSceneMover>()) mover->LoadingScene("01_SelectLevel");
  }
};

void BuildTitle(Engine& engine) {
  World& world = engine.world();
  GameObject* gm = world.Create("GameManager");
  gm->AddComponent<mbGameManager>();
  GameObject* title = world.Create("Title");
  title->AddComponent<mbSceneMover>();
  title->AddComponent<TitleAutoAdvance>();
}

void BuildSelectLevel(Engine& engine) {
  World& world = engine.world();
  GameObject* root = world.Create("SelectLevel");
  root->AddComponent<mbSceneMover>();
}

}  // namespace

void RegisterDemoScenes(Engine& engine) {
  // These names are what scenes are opened by, so the second must match the one the title asks
  // for.
  engine.scenes().Register("00_Title", BuildTitle);
  engine.scenes().Register("01_SelectLevel", BuildSelectLevel);
}

}  // namespace mamori

/*
 * Funnels several ways of leaving a scene into StartLoad, which runs LoadScene as a routine or,
 * when routines cannot run, calls BeginLoad directly. BeginLoad does the work both paths need:
 * time scale, save flush, then the load request. The routine then copies progress to the slider
 * once a frame until the operation is done.
 */
#include "progress/mbSceneMover.h"

#include "platform/core/Engine.h"
#include "platform/core/Quote.h"
#include "game/LastStage.h"
#include "progress/save.h"

namespace mamori {

GameObject* mbSceneMover::CreateFullScreenOverlay() {
  GameObject* overlay = engine().Instantiate(kFullScreenOverlay);
  // The small overlay's path never assigns m_slider, so its load runs without moving a slider.
  if (overlay) m_slider = overlay->GetComponentInChildren<Slider>(true);
  return overlay;
}

void mbSceneMover::LoadingScene(const std::string& _sceneStr) {
  GameObject* overlay = CreateFullScreenOverlay();
  save::Flush();
  StartLoad(_sceneStr, overlay);
}

void mbSceneMover::LoadingSceneFromAttachGameObjectName(GameObject* _go) {
  GameObject* overlay = CreateFullScreenOverlay();
  StartLoad(_go->name(), overlay);
}

void mbSceneMover::LoadingSceneNotFullScreen(const std::string& _sceneStr) {
  GameObject* overlay = engine().Instantiate(kSmallOverlay);
  StartLoad(_sceneStr, overlay);
}

void mbSceneMover::LoadingSceneNotFullScreenFromAttachGameObjectName(GameObject* _go) {
  LoadingSceneNotFullScreen(_go->name());
}

void mbSceneMover::Retry() {
  const std::string& last = LastStage::s_lastStageScene;
  LoadingSceneNotFullScreen(last.empty() ? kStageSelectScene : last);
}

void mbSceneMover::ResetTimeScale() { engine().time().SetTimeScale(1); }

const std::string& mbSceneMover::NowScene() const { return engine().scenes().ActiveSceneName(); }

void mbSceneMover::StartLoad(const std::string& _sceneName, GameObject* overlay) {
  if (canStartRoutines()) {
    StartRoutine(LoadScene(_sceneName, overlay));
    return;
  }
  // No routine can run on this mover (its object is inactive or going): the
  // load still goes ahead, only without progress on the overlay.
  engine().log().Warning("scene mover " + Quote(gameObject().name()) + " cannot run routines; loading " +
                         Quote(_sceneName) + " without progress");
  BeginLoad(_sceneName, overlay);
}

bool mbSceneMover::BeginLoad(const std::string& _sceneName, Ref<GameObject> overlay) {
  // The time scale is reset before the load is requested, so a scene left while paused does not
  // hand its stopped time to the next one.
  ResetTimeScale();
  save::Flush();
  m_async = engine().scenes().LoadAsync(_sceneName);
  if (m_async) return true;
  // Not a scene of the game: stay where we are, playable, without the overlay.
  engine().log().Error("scene " + Quote(_sceneName) + " is not a scene of the game");
  if (overlay) world().Destroy(overlay.Get());
  return false;
}

// The name and the overlay reference are parameters by value because they live in the coroutine's
// own frame; a reference to the caller's string could dangle once the caller returns.
Routine mbSceneMover::LoadScene(std::string _sceneName, Ref<GameObject> overlay) {
  if (!BeginLoad(_sceneName, overlay)) co_return;
  // This local share keeps the operation alive and the loop on the same load even if another call
  // replaces m_async meanwhile.
  std::shared_ptr<AsyncOperation> op = m_async;
  while (!op->isDone) {
    if (Slider* slider = m_slider.Get()) slider->SetValue(op->progress);
    co_await NextFrame{};
  }
}

}  // namespace mamori

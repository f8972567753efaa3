#include "progress/mbSceneMover.h"

#include "platform/core/Engine.h"
#include "game/LastStage.h"
#include "progress/save.h"

namespace mamori {

GameObject* mbSceneMover::CreateFullScreenOverlay() {
  GameObject* overlay = engine().Instantiate(kFullScreenOverlay);
  if (overlay) m_slider = overlay->GetComponentInChildren<Slider>(true);
  return overlay;
}

void mbSceneMover::LoadingScene(const std::string& _sceneStr) {
  GameObject* overlay = CreateFullScreenOverlay();
  save::Flush();
  StartRoutine(LoadScene(_sceneStr, overlay));
}

void mbSceneMover::LoadingSceneFromAttachGameObjectName(GameObject* _go) {
  GameObject* overlay = CreateFullScreenOverlay();
  StartRoutine(LoadScene(_go->name(), overlay));
}

void mbSceneMover::LoadingSceneNotFullScreen(const std::string& _sceneStr) {
  GameObject* overlay = engine().Instantiate(kSmallOverlay);
  StartRoutine(LoadScene(_sceneStr, overlay));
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

Routine mbSceneMover::LoadScene(std::string _sceneName, Ref<GameObject> overlay) {
  ResetTimeScale();
  save::Flush();
  m_async = engine().scenes().LoadAsync(_sceneName);
  if (!m_async) {
    // Not a scene of the game: stay where we are, playable, without the overlay.
    engine().log().Error("scene \"" + _sceneName + "\" is not a scene of the game");
    if (overlay) world().Destroy(overlay.Get());
    co_return;
  }
  std::shared_ptr<AsyncOperation> op = m_async;
  while (!op->isDone) {
    if (Slider* slider = m_slider.Get()) slider->SetValue(op->progress);
    co_await NextFrame{};
  }
}

}  // namespace mamori

#pragma once
// Leaves the current scene for another: shows a loading overlay, sets the time
// scale to 1, flushes the save data and loads the scene over a few frames,
// moving the full-screen overlay's slider. Lives and dies with its scene.
#include <memory>
#include <string>

#include "platform/core/Ref.h"
#include "platform/core/SceneManager.h"
#include "platform/ui/Slider.h"
#include "game/mbCustomMB.h"

namespace mamori {

class mbSceneMover : public mbCustomMB {
 public:
  static constexpr const char* kFullScreenOverlay = "UI/Canvas_Loading";
  static constexpr const char* kSmallOverlay = "UI/Canvas_Loading_NotFullScreen";
  static constexpr const char* kStageSelectScene = "01_SelectLevel";

  void LoadingScene(const std::string& _sceneStr);
  void LoadingSceneFromAttachGameObjectName(GameObject* _go);
  void LoadingSceneNotFullScreen(const std::string& _sceneStr);
  void LoadingSceneNotFullScreenFromAttachGameObjectName(GameObject* _go);
  // Reloads the stage last lost; the stage select when none was lost yet.
  void Retry();
  void ResetTimeScale();
  const std::string& NowScene() const;

  std::shared_ptr<AsyncOperation> m_async;
  Ref<Slider> m_slider;

 private:
  GameObject* CreateFullScreenOverlay();
  void StartLoad(const std::string& _sceneName, GameObject* overlay);
  // Steps 1 to 3 of the load; false (overlay removed) for an unknown scene.
  bool BeginLoad(const std::string& _sceneName, Ref<GameObject> overlay);
  Routine LoadScene(std::string _sceneName, Ref<GameObject> overlay);
};

}  // namespace mamori

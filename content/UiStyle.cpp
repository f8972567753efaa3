/*
 * Puts the shared art and label colour on a button, and loads the current scene again by handing
 * the scene mover its own NowScene; a missing image, label, manager or mover is passed over
 * silently.
 */
#include "content/UiStyle.h"

#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "progress/mbSceneMover.h"

namespace mamori::style {

void Dress(Button& button) {
  if (Image* image = button.GetComponent<Image>()) image->sprite = Sprite{kButton};
  if (Text* label = button.gameObject().GetComponentInChildren<Text>()) label->color = kInk;
}

void ReloadActiveScene(Engine& engine) {
  GameObject* manager = engine.world().Find("InGameManager");
  mbSceneMover* mover = manager ? manager->GetComponent<mbSceneMover>() : nullptr;
  if (mover) mover->LoadingSceneNotFullScreen(mover->NowScene());
}

}  // namespace mamori::style

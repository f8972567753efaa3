/*
 * Awake finds the image and may register the object's removal; Start then runs StepFrames as a
 * routine that writes each frame into the image.
 */
#include "presentation/mbImageAnimation.h"

#include "platform/core/Engine.h"

namespace mamori {

void mbImageAnimation::Awake() {
  m_image = GetComponent<Image>();
  if (destroyOnFinished) {
    // A Ref, so the callback does nothing once the object is gone.
    Ref<GameObject> self = &gameObject();
    onFinished.Add([self] {
      if (GameObject* go = self.Get()) go->engine().Destroy(go);
    });
  }
}

void mbImageAnimation::Start() {
  StartRoutine(StepFrames(clip, interval, isLoop, currentClip, onFinished, [this](const Sprite& frame) {
    if (Image* display = m_image.Get()) display->sprite = frame;
  }));
}

}  // namespace mamori

#include "presentation/mbSpriteAnimation.h"

#include "platform/core/Engine.h"

namespace mamori {

void mbSpriteAnimation::Awake() {
  spriteRenderer = GetComponent<SpriteRenderer>();
  if (destroyOnFinished) {
    // Read when the run ends, so content may still set it after creation.
    onFinished.Add([this] {
      if (GameObject* go = m_destroyGO.Get()) engine().Destroy(go);
    });
  }
}

void mbSpriteAnimation::Start() {
  StartRoutine(StepFrames(clip, interval, isLoop, currentClip, onFinished, [this](const Sprite& frame) {
    if (SpriteRenderer* display = spriteRenderer.Get()) display->sprite = frame;
  }));
}

}  // namespace mamori

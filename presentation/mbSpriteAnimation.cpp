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

void mbSpriteAnimation::Start() { StartRoutine(Animation()); }

Routine mbSpriteAnimation::Animation() {
  // The first frame is whatever the renderer already shows.
  currentClip = 0;
  for (;;) {
    co_await WaitSeconds{interval};
    ++currentClip;
    if (currentClip >= static_cast<int>(clip.size())) {
      // An empty list has nothing to loop over: it ends like a single run.
      if (!isLoop || clip.empty()) {
        onFinished.Invoke();
        co_return;
      }
      currentClip = 0;
    }
    if (SpriteRenderer* renderer = spriteRenderer.Get()) renderer->sprite = clip[static_cast<size_t>(currentClip)];
  }
}

}  // namespace mamori

#include "presentation/mbImageAnimation.h"

#include "platform/core/Engine.h"

namespace mamori {

void mbImageAnimation::Awake() {
  m_image = GetComponent<Image>();
  if (destroyOnFinished) {
    Ref<GameObject> self = &gameObject();
    onFinished.Add([self] {
      if (GameObject* go = self.Get()) go->engine().Destroy(go);
    });
  }
}

void mbImageAnimation::Start() { StartRoutine(Animation()); }

Routine mbImageAnimation::Animation() {
  // The first frame is whatever the image already shows.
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
    if (Image* image = m_image.Get()) image->sprite = clip[static_cast<size_t>(currentClip)];
  }
}

}  // namespace mamori

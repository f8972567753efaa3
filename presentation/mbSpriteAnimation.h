#pragma once
// Flips the sprite renderer on its own object through a list of sprites, one
// every `interval` seconds of game time, once or in a loop; can remove an
// authored object (m_destroyGO) when a run ends. Carried by world objects.
#include <vector>

#include "platform/core/Ref.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "presentation/FrameAnimationSteps.h"
#include "game/mbCustomMB.h"

namespace mamori {

class mbSpriteAnimation : public mbCustomMB {
 public:
  using OnFinished = FrameAnimationCallbacks;

  std::vector<Sprite> clip;
  float interval = 0.1f;
  bool isLoop = false;
  bool destroyOnFinished = false;
  Ref<GameObject> m_destroyGO;
  OnFinished onFinished;
  Ref<SpriteRenderer> spriteRenderer;
  int currentClip = 0;

  void Awake() override;
  void Start() override;
};

}  // namespace mamori

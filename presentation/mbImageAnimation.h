#pragma once
// Flips the UI image on its own object through a list of sprites, one every
// `interval` seconds of game time, once or in a loop; can remove its object
// when a run ends. Carried by authored UI objects and templates.
#include <vector>

#include "platform/core/Ref.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Image.h"
#include "presentation/FrameAnimationSteps.h"
#include "game/mbCustomMB.h"

namespace mamori {

class mbImageAnimation : public mbCustomMB {
 public:
  using OnFinished = FrameAnimationCallbacks;

  std::vector<Sprite> clip;
  float interval = 0.1f;
  bool isLoop = false;
  bool destroyOnFinished = false;
  OnFinished onFinished;
  Ref<Image> m_image;
  int currentClip = 0;

  void Awake() override;
  void Start() override;
};

}  // namespace mamori

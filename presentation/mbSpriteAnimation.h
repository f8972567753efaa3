#pragma once
// Flips the sprite renderer on its own object through a list of sprites, one
// every `interval` seconds of game time, once or in a loop; can remove an
// authored object (m_destroyGO) when a run ends. Carried by world objects.
#include <functional>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "progress/mbCustomMB.h"

namespace mamori {

class mbSpriteAnimation : public mbCustomMB {
 public:
  // Callbacks without arguments, called in the order added.
  class OnFinished {
   public:
    void Add(std::function<void()> callback) { callbacks_.push_back(std::move(callback)); }
    size_t size() const { return callbacks_.size(); }
    // On a copy, so that a callback may add more or remove the object.
    void Invoke() const {
      std::vector<std::function<void()>> copy = callbacks_;
      for (auto& callback : copy) callback();
    }

   private:
    std::vector<std::function<void()>> callbacks_;
  };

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

 private:
  Routine Animation();
};

}  // namespace mamori

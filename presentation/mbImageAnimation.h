#pragma once
// Flips the UI image on its own object through a list of sprites, one every
// `interval` seconds of game time, once or in a loop; can remove its object
// when a run ends. Carried by authored UI objects and templates.
#include <functional>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Image.h"
#include "progress/mbCustomMB.h"

namespace mamori {

class mbImageAnimation : public mbCustomMB {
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
  OnFinished onFinished;
  Ref<Image> m_image;
  int currentClip = 0;

  void Awake() override;
  void Start() override;

 private:
  Routine Animation();
};

}  // namespace mamori

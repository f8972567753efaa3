#pragma once
// Shows the all-clear banner once the last stage has been cleared (the mark
// is kept in the save data, so on every later visit too). On the stage select.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "progress/save.h"

namespace mamori {

class mbAllClear : public Component {
 public:
  Ref<GameObject> m_clearImage;

  void Start() override {
    if (GameObject* banner = m_clearImage.Get()) banner->SetActive(save::Load_AllClear());
  }
};

}  // namespace mamori

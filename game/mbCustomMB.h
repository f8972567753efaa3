#pragma once
// Base of most of the game's components: caches its own transform and the
// rigid body of its object on first use.
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/physics/Rigidbody.h"

namespace mamori {

class mbCustomMB : public Component {
 public:
  ~mbCustomMB() override = 0;

  Transform& transform() {
    if (!mTransform) mTransform = &Component::transform();
    return *mTransform;
  }
  // Null when the object has no rigid body.
  Rigidbody* rigidbody() {
    if (!mRigidbody) mRigidbody = gameObject().GetComponent<Rigidbody>();
    return mRigidbody.Get();
  }

 protected:
  Ref<Transform> mTransform;
  Ref<Rigidbody> mRigidbody;
};

inline mbCustomMB::~mbCustomMB() = default;

}  // namespace mamori

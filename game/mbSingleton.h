#pragma once
// One shared instance per component type T (T derives from mbSingleton<T>).
// The instance is found among the loaded scenes on first read and forgotten
// when its object is destroyed.
#include "platform/core/Engine.h"
#include "platform/core/Ref.h"
#include "game/TypeName.h"

namespace mamori {

template <class T>
class mbSingleton : public Component {
 public:
  // The instance, or null with the error "<Type>is nothing" in the log.
  static T* Instance(Engine& engine) {
    if (instanceEngine != engine.serial() || !instance) {
      instance = engine.world().FindObjectOfType<T>();
      instanceEngine = engine.serial();
    }
    if (!instance) engine.log().Error(TypeName<T>() + "is nothing");
    return instance.Get();
  }
  T* Instance() { return Instance(engine()); }

  void OnDestroy() override {
    if (instanceEngine == engine().serial() && instance.Get() == static_cast<T*>(this)) instance.Reset();
  }

 protected:
  static inline Ref<T> instance;
  static inline uint64_t instanceEngine = 0;
};

}  // namespace mamori

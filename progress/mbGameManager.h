#pragma once
// Exists once for the whole run: the first one created keeps its object
// alive across scene loads; a later copy destroys its own object.
#include "game/mbSingleton.h"

namespace mamori {

class mbGameManager : public mbSingleton<mbGameManager> {
 public:
  void Awake() override { DoNotDestroyGM(); }

 private:
  void DoNotDestroyGM() {
    if (Instance() != this) {
      world().Destroy(&gameObject());
    } else {
      world().DontDestroyOnLoad(&gameObject());
    }
  }
};

}  // namespace mamori

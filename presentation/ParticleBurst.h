#pragma once
// Throws one burst from the particle systems of its object on its first frame
// and removes the object once the particles are gone. For one-shot effects
// such as the smoke where an enemy appears.
#include "game/mbCustomMB.h"

namespace mamori {

class ParticleBurst : public mbCustomMB {
 public:
  int count = 8;
  float lifeSeconds = 1.5f;  // game time until the object goes

  void Start() override;
};

}  // namespace mamori

#pragma once
// Puts the saved music and effect volumes into the audio system: once at the
// start of a run (the component sits on the game manager's object, which
// lives for the whole run) and whenever the settings change them.
#include "platform/core/Component.h"

namespace mamori {

class Engine;

// Percentages 0..100 to the music and effects groups, at once.
void ApplyVolumes(Engine& engine, int bgmPercent, int sePercent);
// The volumes stored in the save data.
void ApplySavedVolumes(Engine& engine);

class mbOptionVolumes : public Component {
 public:
  void Awake() override { ApplySavedVolumes(engine()); }
};

}  // namespace mamori

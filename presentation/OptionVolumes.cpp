/*
 * Converts percentages to group volumes as fractions of optionSave::kMaxVolume, so the maximum
 * gives 1; the saved values take the same path.
 */
#include "presentation/OptionVolumes.h"

#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "progress/optionSave.h"

namespace mamori {

void ApplyVolumes(Engine& engine, int bgmPercent, int sePercent) {
  AudioSystem& audio = engine.Service<AudioSystem>();
  // A float, because integer division would turn every level below the maximum into 0.
  const float max = static_cast<float>(optionSave::kMaxVolume);
  audio.SetGroupVolume(AudioGroup::Music, static_cast<float>(bgmPercent) / max);
  audio.SetGroupVolume(AudioGroup::Effects, static_cast<float>(sePercent) / max);
}

void ApplySavedVolumes(Engine& engine) {
  ApplyVolumes(engine, optionSave::Load_BgmVolume(), optionSave::Load_SeVolume());
}

}  // namespace mamori

/*
 * Keeps both volumes within 0 to 100 on the way in and on the way out, since a stored number may
 * not have come through these setters.
 */
#include "progress/optionSave.h"

#include <algorithm>
#include <string>

#include "progress/PreferenceStore.h"

namespace mamori {
namespace {

PreferenceStore& Store() { return PreferenceStore::Instance(); }

int Clamp(int percent) { return std::clamp(percent, 0, optionSave::kMaxVolume); }

int LoadPercent(std::string_view key) {
  const int value = Store().GetInt(key, optionSave::kMaxVolume);
  // A stored 150 clamps to 100, differs from itself and is reported; since it is not written back,
  // the next load warns again.
  if (value == Clamp(value)) return value;
  Store().GetLog().Warning("key \"" + std::string(key) + "\" holds " + std::to_string(value) +
                           ", not a volume 0-100; read as " + std::to_string(Clamp(value)) +
                           ", the stored value kept");
  return Clamp(value);
}

}  // namespace

void optionSave::Save_BgmVolume(int _percent) { Store().SetInt(kBgmVolumeKey, Clamp(_percent)); }
void optionSave::Save_SeVolume(int _percent) { Store().SetInt(kSeVolumeKey, Clamp(_percent)); }
int optionSave::Load_BgmVolume() { return LoadPercent(kBgmVolumeKey); }
int optionSave::Load_SeVolume() { return LoadPercent(kSeVolumeKey); }

}  // namespace mamori

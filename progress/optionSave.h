#pragma once
// The player's settings kept with the save data: the music and the sound
// effect volume, each a whole percentage 0..100 (100 until set). Static
// named operations over the preference store, like save.
#include <string_view>

namespace mamori {

class optionSave {
 public:
  optionSave() = delete;

  static constexpr std::string_view kBgmVolumeKey = "Option_BgmVolume";
  static constexpr std::string_view kSeVolumeKey = "Option_SeVolume";
  static constexpr int kMaxVolume = 100;

  // Clamped to 0..100 before it is stored. No flush.
  static void Save_BgmVolume(int _percent);
  static void Save_SeVolume(int _percent);
  // 100 (and stored) when absent; a stored value outside 0..100 reads
  // clamped, with a warning, and is kept as it is.
  static int Load_BgmVolume();
  static int Load_SeVolume();
};

}  // namespace mamori

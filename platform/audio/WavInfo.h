#pragma once
// The length of a RIFF WAVE file's sound, read from its chunks without
// decoding it: what a silent run needs of a clip, without loading SDL.
#include <cstdint>
#include <filesystem>
#include <string>

namespace mamori {

struct WavInfo {
  enum class Status { Ok, NotWave, OtherEncoding, Unreadable };
  Status status = Status::Unreadable;
  std::string problem;  // why, when not Ok
  int channels = 0;
  int frequency = 0;
  int64_t frames = 0;  // sample frames in the data chunk
};

// Plain PCM and float samples are measured; a file that is no RIFF WAVE
// answers NotWave and other encodings (ADPCM, ...) OtherEncoding, both for a
// decoder to measure; a WAVE file damaged or cut short is Unreadable.
WavInfo ReadWavInfo(const std::filesystem::path& file);

}  // namespace mamori

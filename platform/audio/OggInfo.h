#pragma once
// The length of an Ogg Vorbis file's sound, read from its pages without
// decoding it (the last page's granule position counts the samples), so that
// a silent run measures the game's clips without loading SDL.
#include <filesystem>

#include "platform/audio/WavInfo.h"

namespace mamori {

// Measures a Vorbis stream as ReadWavInfo measures a WAVE file: a file that
// is no Ogg stream answers NotWave, another codec in Ogg OtherEncoding (both
// for a decoder to measure), and a Vorbis file damaged or cut short
// Unreadable.
WavInfo ReadOggInfo(const std::filesystem::path& file);

}  // namespace mamori

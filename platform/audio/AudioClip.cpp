/*
 * Turns a clip's frame count into seconds once, at construction, and gives its chunk back to the
 * mixer when the clip dies.
 */
#include "platform/audio/AudioClip.h"

#include <filesystem>

#include "platform/audio/MixerDevice.h"

namespace mamori {

AudioClip::AudioClip(std::string path, Mix_Chunk* chunk, int64_t frames, int frequency)
    : path_(std::move(path)), chunk_(chunk), frames_(frames) {
  // 88200 frames at 44100 Hz give 2 seconds.
  length_ = frequency > 0 ? static_cast<float>(static_cast<double>(frames_) / frequency) : 0;
}

AudioClip::~AudioClip() {
  MixerDevice::FreeChunk(chunk_);  // halts any channel still playing it
}

std::string AudioClip::name() const { return std::filesystem::path(path_).stem().string(); }

}  // namespace mamori

#include "platform/audio/AudioClip.h"

#include <SDL_mixer.h>

#include <filesystem>

namespace mamori {

AudioClip::AudioClip(std::string path, Mix_Chunk* chunk, int frequency, int bytesPerFrame)
    : path_(std::move(path)), chunk_(chunk) {
  frames_ = chunk_ ? static_cast<int64_t>(chunk_->alen) / bytesPerFrame : 0;
  length_ = frequency > 0 ? static_cast<float>(static_cast<double>(frames_) / frequency) : 0;
}

AudioClip::~AudioClip() {
  if (chunk_) Mix_FreeChunk(chunk_);  // halts any channel still playing it
}

std::string AudioClip::name() const { return std::filesystem::path(path_).stem().string(); }

}  // namespace mamori

#pragma once
// A sound decoded into the mixer's format: a WAV or OGG file loaded once per
// path. Owned by the engine's AudioSystem, so it lives as long as the engine;
// sources and game code hold plain pointers to it.
#include <cstdint>
#include <string>

struct Mix_Chunk;

namespace mamori {

class AudioClip {
 public:
  AudioClip(std::string path, Mix_Chunk* chunk, int frequency, int bytesPerFrame);
  ~AudioClip();
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

  const std::string& path() const { return path_; }
  // The file name without its folder and extension ("se_beep").
  std::string name() const;
  // Seconds, from the decoded sample frames.
  float length() const { return length_; }
  int64_t frames() const { return frames_; }

  Mix_Chunk* chunk() const { return chunk_; }

 private:
  std::string path_;
  Mix_Chunk* chunk_;
  int64_t frames_ = 0;
  float length_ = 0;
};

}  // namespace mamori

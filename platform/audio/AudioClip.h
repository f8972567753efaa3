#pragma once
// A sound loaded once per path: a WAV or OGG file decoded into the mixer's
// format, or, where no output is open, only measured. Owned by the engine's
// AudioSystem, so it lives as long as the engine; sources and game code hold
// plain pointers to it.
#include <cstdint>
#include <string>

struct Mix_Chunk;

namespace mamori {

class AudioClip {
 public:
  // `frames` sample frames at `frequency`; `chunk` may be null (a measured clip).
  AudioClip(std::string path, Mix_Chunk* chunk, int64_t frames, int frequency);
  ~AudioClip();
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

  const std::string& path() const { return path_; }
  // The file name without its folder and extension ("se_beep").
  std::string name() const;
  // Seconds, from the sample frames.
  float length() const { return length_; }
  // At the mixer's rate when decoded for it, at the file's own when measured.
  int64_t frames() const { return frames_; }

  // What the mixer plays; null when no output was open to decode it for.
  Mix_Chunk* chunk() const { return chunk_; }

 private:
  std::string path_;
  Mix_Chunk* chunk_;
  int64_t frames_ = 0;
  float length_ = 0;
};

}  // namespace mamori

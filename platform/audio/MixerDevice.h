#pragma once
// The process's one SDL_mixer output, shared by the AudioSystem of every
// engine: opened by the first, closed after the last. Where no sound device
// exists it runs on SDL's dummy driver, so headless runs use the same code.
// SDL_mixer itself is loaded at the first open, not linked. Main thread only.
#include <cstdint>
#include <string>
#include <vector>

struct Mix_Chunk;

namespace mamori {

class Log;

class MixerDevice {
 public:
  // Opens the device for the first user; null (and an error in `log`) when
  // even the dummy driver cannot start. Each non-null Acquire needs a Release.
  static MixerDevice* Acquire(Log& log);
  static void Release();
  // Later opens skip the search for a sound device.
  static void PreferDummyDriver();
  // Holds every sound where it is while the game cannot be seen (a hidden
  // browser tab, a minimised window) and lets them go on after.
  static void PauseAll(bool paused);

  // A sound file decoded into the output's format; null with `why` when it cannot be.
  Mix_Chunk* LoadWav(const std::string& path, std::string& why);
  // Frees what LoadWav made (null is allowed).
  static void FreeChunk(Mix_Chunk* chunk);

  const std::string& driver() const { return driver_; }
  int frequency() const { return frequency_; }
  int bytesPerFrame() const { return bytesPerFrame_; }

  // Starts the chunk on a free mixer channel and returns the channel, or -1
  // when every channel is taken. `token` identifies this play afterwards, so
  // a stale stop cannot end a later sound that reuses the channel.
  int Play(Mix_Chunk* chunk, bool loop, float volume, uint64_t& token);
  void Halt(int channel, uint64_t token);
  void SetVolume(int channel, uint64_t token, float volume);
  // The channel's volume 0..1 while `token` plays on it; 0 otherwise.
  float Volume(int channel, uint64_t token) const;
  // `token` still plays on `channel`.
  bool Owns(int channel, uint64_t token) const;

  static constexpr int kMaxChannels = 64;

 private:
  bool Open(Log& log);
  void Close();

  int users_ = 0;
  std::string driver_;
  int frequency_ = 0;
  int bytesPerFrame_ = 4;
  std::vector<uint64_t> owner_;  // play token per channel, 0 when free
  uint64_t nextToken_ = 1;
};

}  // namespace mamori

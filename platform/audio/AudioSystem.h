#pragma once
// The engine's audio: opens the shared mixer on first use (the dummy driver
// where there is no sound card, or no output at all for headless runs) and
// keeps the clips, loaded once per path. Voices follow the engine's real-time
// clock, not game time: music and effects go on at time scale 0, and in
// headless runs a clip ends after its length of stepped frames, whatever the
// mixer does. An engine service: engine.Service<AudioSystem>().
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/audio/AudioClip.h"
#include "platform/core/Engine.h"

namespace mamori {

class MixerDevice;

// Which volume control a sound follows: the player sets music and effects
// apart (a settings screen), each 0..1 over every source's own volume.
enum class AudioGroup : uint8_t { Effects, Music };

class AudioSystem : public EngineService {
 public:
  explicit AudioSystem(Engine& engine);
  ~AudioSystem() override;

  // The clip of a WAV or OGG file; relative paths are under the content
  // folder. Null, with an error naming the path in the log, when the file is
  // missing or cannot be decoded; the failure is remembered, not retried.
  AudioClip* LoadClip(const std::string& path);

  // The folder relative clip paths start from; FindContentDir() by default.
  const std::filesystem::path& contentDir() const { return contentDir_; }
  void SetContentDir(std::filesystem::path dir) { contentDir_ = std::move(dir); }

  // Before the first AudioSystem opens: go straight to the dummy driver
  // instead of looking for a sound device first.
  static void UseDummyDriver();
  // For headless runs: an AudioSystem made while one of these lives opens
  // no output. WAV and Ogg Vorbis clips are only measured, so lengths and
  // isPlaying are what they would be with sound, and the process has no audio
  // thread to wait for at exit. Any other clip still opens the mixer, on the
  // dummy driver, to be decoded. Make it before the engine.
  class SilentScope {
   public:
    SilentScope();
    ~SilentScope();
    SilentScope(const SilentScope&) = delete;
    SilentScope& operator=(const SilentScope&) = delete;
  };

  // This system was made inside a SilentScope.
  bool silent() const { return silent_; }
  // A mixer output is open: false when silent (until a clip needs the mixer),
  // or when not even the dummy driver could start and clips do not load.
  bool isOpen() const { return device_ != nullptr; }
  // SDL's name for the driver in use ("dummy" without a sound card).
  std::string driver() const;

  // 0..1 (clamped); reaches every sound of the group that plays now and
  // every later one.
  void SetGroupVolume(AudioGroup group, float volume);
  float groupVolume(AudioGroup group) const { return groupVolume_[static_cast<size_t>(group)]; }

  // Seconds on the clock voices run on: the engine's real time.
  static double Clock(const Engine& engine) { return engine.time().realtimeSinceStartup(); }

 private:
  friend class AudioSource;
  // A voice of `clip` on the mixer: its channel (-1 when it plays unheard,
  // every channel being taken) and the token that stops it later.
  int StartVoice(const AudioClip& clip, bool loop, float volume, AudioGroup group, uint64_t& token);
  void StopVoice(int channel, uint64_t token);
  void SetVoiceVolume(int channel, uint64_t token, float volume);
  // The mixer's volume of a voice (0..1), group included; 0 when unheard.
  float MixerVolume(int channel, uint64_t token) const;

  Engine& engine_;
  bool silent_;
  MixerDevice* device_ = nullptr;
  std::filesystem::path contentDir_;
  std::map<std::string, std::unique_ptr<AudioClip>> clips_;  // null: failed to load
  bool warnedBusy_ = false;
  float groupVolume_[2] = {1, 1};
  struct LiveVoice {
    int channel;
    AudioGroup group;
    float volume;  // the source's, before the group's
  };
  std::unordered_map<uint64_t, LiveVoice> voices_;  // by play token
};

}  // namespace mamori

#include "platform/audio/AudioSystem.h"

#include <SDL_mixer.h>

#include <system_error>

#include "platform/audio/MixerDevice.h"
#include "platform/backend/ContentDir.h"
#include "platform/core/ContentPath.h"
#include "platform/core/Quote.h"

namespace mamori {

namespace fs = std::filesystem;

AudioSystem::AudioSystem(Engine& engine) : engine_(engine), contentDir_(FindContentDir()) {
  device_ = MixerDevice::Acquire(engine.log());
}

AudioSystem::~AudioSystem() {
  clips_.clear();  // chunks go while the mixer is still open
  if (device_) MixerDevice::Release();
}

void AudioSystem::UseDummyDriver() { MixerDevice::PreferDummyDriver(); }

std::string AudioSystem::driver() const { return device_ ? device_->driver() : std::string(); }

AudioClip* AudioSystem::LoadClip(const std::string& path) {
  fs::path full = fs::path(path);
  // A relative path is content's and stays inside the content folder.
  std::string refused;
  if (full.is_relative() && !path.empty()) {
    ContentPath resolved = ResolveContentPath(contentDir_, path);
    full = resolved.file;
    refused = resolved.problem;
  }
  std::string key = refused.empty() ? full.lexically_normal().string() : path;
  if (auto it = clips_.find(key); it != clips_.end()) return it->second.get();

  std::unique_ptr<AudioClip> clip;
  std::error_code ec;
  if (path.empty()) {
    engine_.log().Error("audio clip not loaded: empty path");
  } else if (!refused.empty()) {
    engine_.log().Error("audio clip not loaded: " + Quote(path) + " " + refused);
  } else if (!fs::exists(full, ec)) {
    engine_.log().Error("audio clip not found: " + key);
  } else if (!device_) {
    engine_.log().Error("audio clip not loaded: " + key + ": no audio output could be opened");
  } else if (!fs::is_regular_file(full, ec)) {
    engine_.log().Error("audio clip unreadable: " + key + ": not a regular file");
  } else if (Mix_Chunk* chunk = Mix_LoadWAV(key.c_str())) {
    clip = std::make_unique<AudioClip>(key, chunk, device_->frequency(), device_->bytesPerFrame());
  } else {
    engine_.log().Error("audio clip unreadable: " + key + ": " + Mix_GetError());
  }
  AudioClip* raw = clip.get();
  clips_.emplace(key, std::move(clip));
  return raw;
}

int AudioSystem::StartVoice(const AudioClip& clip, bool loop, float volume, uint64_t& token) {
  token = 0;
  if (!device_ || clip.frames() == 0) return -1;
  int channel = device_->Play(clip.chunk(), loop, volume, token);
  // Once per crowd of sounds, not once per sound in it.
  if (channel >= 0) {
    warnedBusy_ = false;
  } else if (!warnedBusy_) {
    warnedBusy_ = true;
    engine_.log().Warning("audio: every mixer channel is taken; " + clip.path() + " plays unheard");
  }
  return channel;
}

void AudioSystem::StopVoice(int channel, uint64_t token) {
  if (device_) device_->Halt(channel, token);
}

void AudioSystem::SetVoiceVolume(int channel, uint64_t token, float volume) {
  if (device_) device_->SetVolume(channel, token, volume);
}

}  // namespace mamori

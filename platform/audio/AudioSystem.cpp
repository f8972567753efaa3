#include "platform/audio/AudioSystem.h"

#include <SDL_mixer.h>

#include <algorithm>
#include <system_error>

#include "platform/audio/MixerDevice.h"
#include "platform/audio/OggInfo.h"
#include "platform/audio/WavInfo.h"
#include "platform/backend/ContentDir.h"
#include "platform/core/ContentPath.h"
#include "platform/core/Quote.h"

namespace mamori {

namespace fs = std::filesystem;

namespace {

// SilentScopes alive; read by each AudioSystem as it is made.
int g_silentScopes = 0;

// A silent run measures WAVE and Ogg Vorbis files itself; with output, or for anything else, the mixer decodes.
WavInfo MeasuredHere(bool silent, const fs::path& file) {
  if (silent) {
    WavInfo wav = ReadWavInfo(file);
    return wav.status == WavInfo::Status::NotWave ? ReadOggInfo(file) : wav;
  }
  WavInfo info;
  info.status = WavInfo::Status::NotWave;
  return info;
}

}  // namespace

AudioSystem::AudioSystem(Engine& engine) : engine_(engine), silent_(g_silentScopes > 0), contentDir_(FindContentDir()) {
  if (!silent_) device_ = MixerDevice::Acquire(engine.log());
}

AudioSystem::~AudioSystem() {
  clips_.clear();  // chunks go while the mixer is still open
  if (device_) MixerDevice::Release();
}

void AudioSystem::UseDummyDriver() { MixerDevice::PreferDummyDriver(); }

AudioSystem::SilentScope::SilentScope() {
  ++g_silentScopes;
  MixerDevice::PreferDummyDriver();  // for the clips that still need the mixer
}

AudioSystem::SilentScope::~SilentScope() { --g_silentScopes; }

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
  } else if (!device_ && !silent_) {
    engine_.log().Error("audio clip not loaded: " + key + ": no audio output could be opened");
  } else if (!fs::is_regular_file(full, ec)) {
    engine_.log().Error("audio clip unreadable: " + key + ": not a regular file");
  } else if (const WavInfo wav = MeasuredHere(silent_, full); wav.status == WavInfo::Status::Ok) {
    // Without output a WAV file of plain samples or an Ogg Vorbis file is measured; anything else is decoded.
    clip = std::make_unique<AudioClip>(key, nullptr, wav.frames, wav.frequency);
  } else if (wav.status == WavInfo::Status::Unreadable) {
    engine_.log().Error("audio clip unreadable: " + key + ": " + wav.problem);
  } else {
    if (!device_) device_ = MixerDevice::Acquire(engine_.log());
    if (!device_) {
      engine_.log().Error("audio clip not loaded: " + key + ": no audio output could be opened");
    } else if (std::string why; Mix_Chunk* chunk = device_->LoadWav(key, why)) {
      clip = std::make_unique<AudioClip>(key, chunk, static_cast<int64_t>(chunk->alen) / device_->bytesPerFrame(),
                                         device_->frequency());
    } else {
      engine_.log().Error("audio clip unreadable: " + key + ": " + why);
    }
  }
  AudioClip* raw = clip.get();
  clips_.emplace(key, std::move(clip));
  return raw;
}

int AudioSystem::StartVoice(const AudioClip& clip, bool loop, float volume, AudioGroup group, uint64_t& token) {
  token = 0;
  if (!device_ || !clip.chunk() || clip.frames() == 0) return -1;
  int channel = device_->Play(clip.chunk(), loop, volume * groupVolume(group), token);
  if (channel >= 0) voices_[token] = {channel, group, volume};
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
  voices_.erase(token);
  if (device_) device_->Halt(channel, token);
}

void AudioSystem::SetVoiceVolume(int channel, uint64_t token, float volume) {
  auto it = voices_.find(token);
  if (it == voices_.end()) return;
  it->second.volume = volume;
  if (device_) device_->SetVolume(channel, token, volume * groupVolume(it->second.group));
}

float AudioSystem::MixerVolume(int channel, uint64_t token) const {
  return device_ ? device_->Volume(channel, token) : 0.0f;
}

void AudioSystem::SetGroupVolume(AudioGroup group, float volume) {
  volume = std::clamp(volume, 0.0f, 1.0f);
  groupVolume_[static_cast<size_t>(group)] = volume;
  if (!device_) return;
  for (auto it = voices_.begin(); it != voices_.end();) {
    const LiveVoice& v = it->second;
    // A voice the mixer ended by itself and reused the channel of is gone.
    if (!device_->Owns(v.channel, it->first)) {
      it = voices_.erase(it);
      continue;
    }
    if (v.group == group) device_->SetVolume(v.channel, it->first, v.volume * volume);
    ++it;
  }
}

}  // namespace mamori

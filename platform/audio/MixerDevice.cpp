#include "platform/audio/MixerDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>

#include "platform/core/Log.h"

namespace mamori {
namespace {

MixerDevice g_device;

bool StartMixer(std::string& why) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    why = SDL_GetError();
    return false;
  }
  if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, AUDIO_S16SYS, 2, 1024) != 0) {
    why = Mix_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  return true;
}

}  // namespace

MixerDevice* MixerDevice::Acquire(Log& log) {
  if (g_device.users_ == 0 && !g_device.Open(log)) return nullptr;
  ++g_device.users_;
  return &g_device;
}

void MixerDevice::PreferDummyDriver() { SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE); }

void MixerDevice::Release() {
  if (g_device.users_ > 0 && --g_device.users_ == 0) g_device.Close();
}

bool MixerDevice::Open(Log& log) {
  std::string why;
  if (!StartMixer(why)) {
    // No sound card (a server, CI): the dummy driver keeps time like a real one.
    log.Info("audio: no sound device (" + why + "); using the dummy driver");
    PreferDummyDriver();
    if (!StartMixer(why)) {
      log.Error("audio: cannot open the dummy audio driver either: " + why);
      return false;
    }
  }
  Mix_Init(MIX_INIT_OGG);  // WAV needs nothing; a failure shows when an OGG fails to load
  const char* name = SDL_GetCurrentAudioDriver();
  driver_ = name ? name : "";
  int frequency = 0, channels = 0;
  Uint16 format = 0;
  Mix_QuerySpec(&frequency, &format, &channels);
  frequency_ = frequency;
  bytesPerFrame_ = std::max(1, channels * static_cast<int>(SDL_AUDIO_BITSIZE(format)) / 8);
  owner_.assign(static_cast<size_t>(Mix_AllocateChannels(16)), 0);
  return true;
}

void MixerDevice::Close() {
  Mix_HaltChannel(-1);
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  owner_.clear();
  driver_.clear();
}

int MixerDevice::Play(Mix_Chunk* chunk, bool loop, float volume, uint64_t& token) {
  auto free = std::find(owner_.begin(), owner_.end(), 0);
  if (free == owner_.end()) {
    if (static_cast<int>(owner_.size()) >= kMaxChannels) return -1;
    size_t had = owner_.size();
    owner_.resize(static_cast<size_t>(Mix_AllocateChannels(static_cast<int>(std::min<size_t>(had * 2, kMaxChannels)))), 0);
    if (owner_.size() <= had) return -1;
    free = owner_.begin() + static_cast<long>(had);
  }
  int channel = static_cast<int>(free - owner_.begin());
  Mix_Volume(channel, static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f));
  if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) return -1;
  token = nextToken_++;
  *free = token;
  return channel;
}

bool MixerDevice::Owns(int channel, uint64_t token) const {
  return channel >= 0 && channel < static_cast<int>(owner_.size()) && token != 0 && owner_[channel] == token;
}

void MixerDevice::Halt(int channel, uint64_t token) {
  if (!Owns(channel, token)) return;
  Mix_HaltChannel(channel);
  owner_[channel] = 0;
}

void MixerDevice::SetVolume(int channel, uint64_t token, float volume) {
  if (Owns(channel, token)) Mix_Volume(channel, static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f));
}

}  // namespace mamori

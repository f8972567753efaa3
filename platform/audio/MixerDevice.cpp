#include "platform/audio/MixerDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>
#ifndef __EMSCRIPTEN__
#include <dlfcn.h>
#endif

#include <algorithm>
#include <type_traits>

#include "platform/core/Log.h"
#include "platform/core/StderrCapture.h"

namespace mamori {
namespace {

// SDL_mixer's functions, looked up when an output is first opened. Linking
// the library instead would load it and the dozen libraries it needs (MIDI,
// trackers, JACK) into every run, silent ones too, at several ms of start-up.
struct MixerFunctions {
  decltype(&::Mix_OpenAudio) OpenAudio = nullptr;
  decltype(&::Mix_CloseAudio) CloseAudio = nullptr;
  decltype(&::Mix_Init) Init = nullptr;
  decltype(&::Mix_Quit) Quit = nullptr;
  decltype(&::Mix_QuerySpec) QuerySpec = nullptr;
  decltype(&::Mix_AllocateChannels) AllocateChannels = nullptr;
  decltype(&::Mix_Volume) Volume = nullptr;
  decltype(&::Mix_PlayChannelTimed) PlayChannelTimed = nullptr;
  decltype(&::Mix_HaltChannel) HaltChannel = nullptr;
  decltype(&::Mix_LoadWAV_RW) LoadWAV_RW = nullptr;
  decltype(&::Mix_FreeChunk) FreeChunk = nullptr;
  decltype(&::Mix_Pause) Pause = nullptr;
  decltype(&::Mix_Resume) Resume = nullptr;
  // SDL's own, from the library SDL_mixer brought in: the game does not link SDL.
  decltype(&::SDL_InitSubSystem) InitSubSystem = nullptr;
  decltype(&::SDL_QuitSubSystem) QuitSubSystem = nullptr;
  decltype(&::SDL_GetError) GetError = nullptr;
  decltype(&::SDL_RWFromFile) RWFromFile = nullptr;
  decltype(&::SDL_GetCurrentAudioDriver) GetCurrentAudioDriver = nullptr;
  decltype(&::SDL_SetHintWithPriority) SetHintWithPriority = nullptr;
};

#ifndef __EMSCRIPTEN__
constexpr const char* kMixerLibrary = "libSDL2_mixer-2.0.so.0";
#endif

MixerFunctions g_mix;
bool g_preferDummy = false;
MixerDevice g_device;

// Loads the library once for the process (it is never unloaded); false with `why` when it cannot.
bool LoadMixer(std::string& why) {
  if (g_mix.OpenAudio) return true;
#ifdef __EMSCRIPTEN__
  // The browser build links SDL_mixer in: there is nothing to open at run time.
  g_mix = MixerFunctions{&::Mix_OpenAudio, &::Mix_CloseAudio, &::Mix_Init, &::Mix_Quit, &::Mix_QuerySpec,
                         &::Mix_AllocateChannels, &::Mix_Volume, &::Mix_PlayChannelTimed, &::Mix_HaltChannel,
                         &::Mix_LoadWAV_RW, &::Mix_FreeChunk, &::Mix_Pause, &::Mix_Resume, &::SDL_InitSubSystem,
                         &::SDL_QuitSubSystem, &::SDL_GetError, &::SDL_RWFromFile, &::SDL_GetCurrentAudioDriver,
                         &::SDL_SetHintWithPriority};
  if (g_preferDummy) g_mix.SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
  (void)why;
  return true;
#else
  void* library = dlopen(kMixerLibrary, RTLD_NOW | RTLD_LOCAL);
  if (!library) {
    const char* error = dlerror();
    why = error ? error : std::string("cannot load ") + kMixerLibrary;
    return false;
  }
  MixerFunctions f;
  std::string missing;
  auto find = [&](auto& function, const char* name) {
    function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(dlsym(library, name));
    if (!function) missing += (missing.empty() ? "" : ", ") + std::string(name);
  };
  find(f.OpenAudio, "Mix_OpenAudio");
  find(f.CloseAudio, "Mix_CloseAudio");
  find(f.Init, "Mix_Init");
  find(f.Quit, "Mix_Quit");
  find(f.QuerySpec, "Mix_QuerySpec");
  find(f.AllocateChannels, "Mix_AllocateChannels");
  find(f.Volume, "Mix_Volume");
  find(f.PlayChannelTimed, "Mix_PlayChannelTimed");
  find(f.HaltChannel, "Mix_HaltChannel");
  find(f.InitSubSystem, "SDL_InitSubSystem");
  find(f.QuitSubSystem, "SDL_QuitSubSystem");
  find(f.GetError, "SDL_GetError");
  find(f.RWFromFile, "SDL_RWFromFile");
  find(f.GetCurrentAudioDriver, "SDL_GetCurrentAudioDriver");
  find(f.SetHintWithPriority, "SDL_SetHintWithPriority");
  find(f.LoadWAV_RW, "Mix_LoadWAV_RW");
  find(f.FreeChunk, "Mix_FreeChunk");
  find(f.Pause, "Mix_Pause");
  find(f.Resume, "Mix_Resume");
  if (!missing.empty()) {
    why = std::string(kMixerLibrary) + " lacks " + missing;
    dlclose(library);
    return false;
  }
  g_mix = f;
  if (g_preferDummy) g_mix.SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
  return true;
#endif
}

bool StartMixer(std::string& why) {
  if (g_mix.InitSubSystem(SDL_INIT_AUDIO) != 0) {
    why = g_mix.GetError();
    return false;
  }
  if (g_mix.OpenAudio(MIX_DEFAULT_FREQUENCY, AUDIO_S16SYS, 2, 1024) != 0) {
    why = g_mix.GetError();
    // Undoes the start above; if it were left running, the second try from Open would keep this
    // driver instead of picking the dummy one.
    g_mix.QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  return true;
}

}  // namespace

MixerDevice* MixerDevice::Acquire(Log& log) {
  // Users are counted only after a successful open, so a failure leaves the count at 0 and the
  // next caller tries again.
  if (g_device.users_ == 0 && !g_device.Open(log)) return nullptr;
  ++g_device.users_;
  return &g_device;
}

Mix_Chunk* MixerDevice::LoadWav(const std::string& path, std::string& why) {
  // The 1 makes the mixer close the file handle itself, whether or not decoding succeeds.
  Mix_Chunk* chunk = g_mix.LoadWAV_RW(g_mix.RWFromFile(path.c_str(), "rb"), 1);
  if (!chunk) why = g_mix.GetError();
  return chunk;
}

void MixerDevice::FreeChunk(Mix_Chunk* chunk) {
  if (chunk) g_mix.FreeChunk(chunk);  // only mixer-made chunks exist, so the library is loaded
}

void MixerDevice::PreferDummyDriver() {
  g_preferDummy = true;  // set on the library when it loads: silent runs never load it
  if (g_mix.SetHintWithPriority) g_mix.SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
}

void MixerDevice::PauseAll(bool paused) {
  if (g_device.users_ == 0) return;
  if (paused)
    g_mix.Pause(-1);
  else
    g_mix.Resume(-1);
}

void MixerDevice::Release() {
  if (g_device.users_ > 0 && --g_device.users_ == 0) g_device.Close();
}

bool MixerDevice::Open(Log& log) {
  std::string why;
  if (!LoadMixer(why)) {
    log.Error("audio: no sound output: " + why);
    return false;
  }
  // The sound system's libraries print their complaints (no card, no
  // server) to stderr themselves; they belong in the log, not on the terminal.
  auto start = [&log](std::string& failure) {
    StderrCapture capture;
    const bool started = StartMixer(failure);
    for (const std::string& line : capture.Finish()) log.Info("audio: " + line);
    return started;
  };
  if (!start(why)) {
    // No sound card (a server, CI): the dummy driver keeps time like a real one.
    log.Info("audio: no sound device (" + why + "); using the dummy driver");
    PreferDummyDriver();
    if (!start(why)) {
      log.Error("audio: cannot open the dummy audio driver either: " + why);
      return false;
    }
  }
  g_mix.Init(MIX_INIT_OGG);  // WAV needs nothing; a failure shows when an OGG fails to load
  const char* name = g_mix.GetCurrentAudioDriver();
  driver_ = name ? name : "";
  int frequency = 0, channels = 0;
  Uint16 format = 0;
  g_mix.QuerySpec(&frequency, &format, &channels);
  frequency_ = frequency;
  bytesPerFrame_ = std::max(1, channels * static_cast<int>(SDL_AUDIO_BITSIZE(format)) / 8);
  owner_.assign(static_cast<size_t>(g_mix.AllocateChannels(16)), 0);
  return true;
}

void MixerDevice::Close() {
  g_mix.HaltChannel(-1);
  g_mix.CloseAudio();
  g_mix.Quit();
  g_mix.QuitSubSystem(SDL_INIT_AUDIO);
  owner_.clear();
  driver_.clear();
}

// A channel is free only once Halt has put 0 back; a sound that ran out by itself holds its
// channel until then. With none free the channel count doubles, up to kMaxChannels: from 16 to 32,
// say, with the new sound on channel 16. Returns -1 and leaves the token untouched when no channel
// can be had or the mixer refuses.
int MixerDevice::Play(Mix_Chunk* chunk, bool loop, float volume, uint64_t& token) {
  auto free = std::find(owner_.begin(), owner_.end(), 0);
  if (free == owner_.end()) {
    if (static_cast<int>(owner_.size()) >= kMaxChannels) return -1;
    size_t had = owner_.size();
    owner_.resize(static_cast<size_t>(g_mix.AllocateChannels(static_cast<int>(std::min<size_t>(had * 2, kMaxChannels)))), 0);
    if (owner_.size() <= had) return -1;
    free = owner_.begin() + static_cast<long>(had);
  }
  int channel = static_cast<int>(free - owner_.begin());
  // Set before the start so that nothing is heard at the channel's previous volume. Adding 0.5
  // rounds to nearest: 0.7 * 128 + 0.5 = 90.1 gives 90, where plain truncation would give 89.
  g_mix.Volume(channel, static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f));
  if (g_mix.PlayChannelTimed(channel, chunk, loop ? -1 : 0, -1) < 0) return -1;
  token = nextToken_++;
  *free = token;
  return channel;
}

// Token 0 is ruled out because free channels store 0 too and would match a voice that never
// started.
bool MixerDevice::Owns(int channel, uint64_t token) const {
  return channel >= 0 && channel < static_cast<int>(owner_.size()) && token != 0 && owner_[channel] == token;
}

void MixerDevice::Halt(int channel, uint64_t token) {
  if (!Owns(channel, token)) return;
  g_mix.HaltChannel(channel);
  owner_[channel] = 0;
}

void MixerDevice::SetVolume(int channel, uint64_t token, float volume) {
  if (Owns(channel, token)) g_mix.Volume(channel, static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f));
}

float MixerDevice::Volume(int channel, uint64_t token) const {
  if (!Owns(channel, token)) return 0;
  // Passing -1 reads the volume without changing it.
  return static_cast<float>(g_mix.Volume(channel, -1)) / MIX_MAX_VOLUME;
}

}  // namespace mamori

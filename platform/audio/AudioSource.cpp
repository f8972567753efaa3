#include "platform/audio/AudioSource.h"

#include <algorithm>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace mamori {
namespace {

// Frames add up their steps in floating point; a clip that ends on a frame
// boundary must end on that frame, not one later.
constexpr double kEndSlack = 1e-6;

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

}  // namespace

bool AudioSource::CanPlay(const char* what) {
  // Not isActiveAndEnabled: inside a build scope a source is not live yet, but will be.
  if (!enabled() || !gameObject().activeInHierarchy()) {
    engine().log().Warning(std::string(what) + ": the audio source on \"" + gameObject().name() +
                           "\" is disabled or inactive");
    return false;
  }
  return true;
}

bool AudioSource::Ended(const Voice& v, double now) const { return !v.loop && now >= v.end - kEndSlack; }

AudioSource::~AudioSource() { Stop(); }

void AudioSource::Begin(Voice& v, const AudioClip& c, bool looping, float volumeScale) {
  if (!audio_) audio_ = &engine().Service<AudioSystem>();
  v.loop = looping;
  v.volumeScale = volumeScale;
  v.end = AudioSystem::Clock(engine()) + c.length();
  v.channel = audio_->StartVoice(c, looping, Clamp01(volume) * volumeScale, group, v.token);
}

void AudioSource::Halt(Voice& v) {
  if (v.channel >= 0) audio_->StopVoice(v.channel, v.token);
  v.channel = -1;
  v.token = 0;
}

void AudioSource::Play() {
  if (!clip) {
    engine().log().Warning("Play: the audio source on \"" + gameObject().name() + "\" has no clip");
    return;
  }
  if (!CanPlay("Play")) return;
  if (playing_) Halt(main_);
  // A looped clip of no length would never be heard; treat it as done at once.
  Begin(main_, *clip, loop && clip->frames() > 0, 1);
  playing_ = true;
}

void AudioSource::PlayOneShot(AudioClip* oneShot, float volumeScale) {
  if (!oneShot) {
    engine().log().Warning("PlayOneShot: no clip given to the audio source on \"" + gameObject().name() + "\"");
    return;
  }
  if (!CanPlay("PlayOneShot")) return;
  oneShots_.emplace_back();
  Begin(oneShots_.back(), *oneShot, false, Clamp01(volumeScale));
}

void AudioSource::Stop() {
  if (playing_) Halt(main_);
  playing_ = false;
  for (Voice& v : oneShots_) Halt(v);
  oneShots_.clear();
}

bool AudioSource::isPlaying() const {
  double now = AudioSystem::Clock(engine());
  if (playing_ && !Ended(main_, now)) return true;
  for (const Voice& v : oneShots_)
    if (!Ended(v, now)) return true;
  return false;
}

float AudioSource::mixerVolume() const {
  return playing_ && audio_ ? audio_->MixerVolume(main_.channel, main_.token) : 0.0f;
}

void AudioSource::Update() {
  double now = AudioSystem::Clock(engine());
  // Free the channels of what has ended by the clock, even where the mixer
  // (running faster or slower than the stepped frames) has not.
  if (playing_ && Ended(main_, now)) {
    Halt(main_);
    playing_ = false;
  }
  for (size_t i = 0; i < oneShots_.size();) {
    if (Ended(oneShots_[i], now)) {
      Halt(oneShots_[i]);
      oneShots_[i] = oneShots_.back();
      oneShots_.pop_back();
    } else {
      ++i;
    }
  }
  float v = Clamp01(volume);
  if (v != appliedVolume_ && audio_) {
    appliedVolume_ = v;
    if (playing_) audio_->SetVoiceVolume(main_.channel, main_.token, v);
    for (const Voice& s : oneShots_) audio_->SetVoiceVolume(s.channel, s.token, v * s.volumeScale);
  }
}

void AudioSource::OnDisable() { Stop(); }

}  // namespace mamori

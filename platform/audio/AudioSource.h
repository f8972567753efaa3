#pragma once
// Plays clips from a game object: the source's own clip (looped or once)
// and any number of one-shots over it. Whether it plays is kept on the
// engine's real-time clock (see AudioSystem), so it is the same in every run;
// time scale 0 pauses nothing. Disabling or destroying the source stops it.
// Owned by its GameObject.
#include <cstdint>
#include <vector>

#include "platform/audio/AudioSystem.h"
#include "platform/core/Component.h"

namespace mamori {

class AudioClip;

class AudioSource : public Component {
 public:
  AudioClip* clip = nullptr;  // clips live as long as the engine
  bool loop = false;
  float volume = 1;  // 0..1; a change reaches what plays in the next frame
  // Whose volume control this source follows; set before it plays.
  AudioGroup group = AudioGroup::Effects;

  // Starts the clip from its beginning, cutting the source's clip if it
  // already plays (one-shots go on). Warns and does nothing without a clip,
  // or on a disabled source or inactive object.
  void Play();
  // Plays `clip` once over whatever plays, at `volumeScale` times the volume.
  void PlayOneShot(AudioClip* clip, float volumeScale = 1);
  // Ends the clip and every one-shot.
  void Stop();
  // The clip or a one-shot is still sounding (a looped clip until Stop).
  bool isPlaying() const;
  // What the mixer plays the source's own clip at (0..1: the source's volume
  // times its group's); 0 when it is not heard.
  float mixerVolume() const;

  ~AudioSource() override;  // also ends what a source never enabled (built, then destroyed) started
  void Update() override;
  void OnDisable() override;

 private:
  struct Voice {
    double end = 0;  // on the audio clock; ignored while looping
    bool loop = false;
    float volumeScale = 1;
    int channel = -1;
    uint64_t token = 0;
  };
  bool CanPlay(const char* what);
  bool Ended(const Voice& v, double now) const;
  void Begin(Voice& v, const AudioClip& clip, bool loop, float volumeScale);
  void Halt(Voice& v);

  bool playing_ = false;  // main_ holds a voice
  Voice main_;
  std::vector<Voice> oneShots_;
  float appliedVolume_ = 1;  // what the mixer was last told
  AudioSystem* audio_ = nullptr;  // set at the first play; services outlive components
};

}  // namespace mamori

#include "presentation/SoundObjects.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace mamori {
namespace {

// When an effect began, to find the oldest of a clip's voices (the world's
// list of objects does not keep the order they were made in), and its
// object's end once the voice has ended: on the voices' real-time clock, so
// that double speed does not cut an effect short.
class EffectVoice : public Component {
 public:
  uint64_t order = 0;
  void Update() override {
    auto* source = gameObject().GetComponent<AudioSource>();
    if (!source || !source->isPlaying()) engine().Destroy(&gameObject());
  }
};

uint64_t g_effectsStarted = 0;

AudioSource* NewSpeaker(Engine& engine, const char* name, AudioClip* clip, bool loop, float volume) {
  GameObject* go = engine.world().Create(name);
  auto* source = go->AddComponent<AudioSource>();
  source->clip = clip;
  source->loop = loop;
  // Music is the looped track; every other sound is an effect.
  source->group = loop ? AudioGroup::Music : AudioGroup::Effects;
  source->volume = volume;
  source->Play();
  return source;
}

}  // namespace

void PlayBGM(Engine& engine, AudioClip* clip, float volume) {
  if (!clip) return;
  // Every earlier track goes, inactive ones and one started earlier in this
  // frame included, so that one is left once the frame ends. The old one is
  // silenced now rather than at the end of the frame, so tracks never overlap.
  std::vector<GameObject*> old;
  for (GameObject* go : engine.world().AllObjects())
    if (!go->destroyPending() && go->name() == kBGMObjectName) old.push_back(go);
  for (GameObject* go : old) {
    if (auto* source = go->GetComponent<AudioSource>()) source->Stop();
    engine.Destroy(go);
  }
  NewSpeaker(engine, kBGMObjectName, clip, true, volume);
}

void PlaySE(Engine& engine, AudioClip* clip, float volume) {
  if (!clip) return;
  std::vector<std::pair<uint64_t, GameObject*>> same;
  for (GameObject* go : engine.world().AllObjects()) {
    if (go->destroyPending() || go->name() != kSEObjectName) continue;
    auto* source = go->GetComponent<AudioSource>();
    auto* voice = go->GetComponent<EffectVoice>();
    if (source && voice && source->clip == clip) same.emplace_back(voice->order, go);
  }
  std::sort(same.begin(), same.end());
  for (size_t i = 0; i + kMaxVoicesPerEffect <= same.size(); ++i) {
    same[i].second->GetComponent<AudioSource>()->Stop();
    engine.Destroy(same[i].second);
  }
  AudioSource* source = NewSpeaker(engine, kSEObjectName, clip, false, volume);
  source->gameObject().AddComponent<EffectVoice>()->order = ++g_effectsStarted;
}

}  // namespace mamori

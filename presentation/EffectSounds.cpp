/*
 * Builds the clip paths of the numbered friends' sounds, and plays a clip by asking the
 * AudioSystem for it on each call and passing the result to PlaySE.
 */
#include "presentation/EffectSounds.h"

#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "presentation/SoundObjects.h"

namespace mamori {
namespace {

std::string FriendClip(const char* what, int friendNumber) {
  // Held to 1..6: 0 gives friend001, 9 gives friend006.
  const int n = friendNumber < 1 ? 1 : friendNumber > 6 ? 6 : friendNumber;
  return std::string("sounds/se_") + what + "_friend00" + std::to_string(n) + ".ogg";
}

}  // namespace

namespace sfx {
std::string ShotClip(int friendNumber) { return FriendClip("shot", friendNumber); }
std::string HitClip(int friendNumber) { return FriendClip("hit", friendNumber); }
}  // namespace sfx

void PlayEffect(Engine& engine, const std::string& clip, float volume) {
  PlaySE(engine, engine.Service<AudioSystem>().LoadClip(clip), volume);
}

}  // namespace mamori

/*
 * Loads the given clip and starts it as background music at the volume the menu scenes share.
 */
#include "content/SceneMusic.h"

#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "presentation/SoundObjects.h"

namespace mamori {

void PlaySceneMusic(Engine& engine, const char* clip) {
  PlayBGM(engine, engine.Service<AudioSystem>().LoadClip(clip), music::kVolume);
}

}  // namespace mamori

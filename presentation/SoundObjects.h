#pragma once
// Music and sound effects as scene objects: the current track plays looped
// on the one "BGM_Object" (a new track replaces it), each effect on a new
// "SE_Object" destroyed once its clip has ended, in real time as voices run
// (at double speed or paused alike). Both end with their scene. The track
// follows the music volume, effects the effects volume.
// At most kMaxVoicesPerEffect of one clip sound at once: a new one cuts the
// oldest, so a crowd of hits stays a few voices loud instead of clipping.
namespace mamori {

class AudioClip;
class Engine;

inline constexpr const char* kBGMObjectName = "BGM_Object";
inline constexpr const char* kSEObjectName = "SE_Object";
inline constexpr int kMaxVoicesPerEffect = 3;

// Without a clip nothing changes and the current music goes on.
void PlayBGM(Engine& engine, AudioClip* clip, float volume);
// Without a clip nothing plays.
void PlaySE(Engine& engine, AudioClip* clip, float volume);

}  // namespace mamori

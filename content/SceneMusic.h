#pragma once
// The music of the menu scenes, looped while the scene lasts (battles take
// theirs from the stage file, stories from their sheets).
namespace mamori {

class Engine;

namespace music {
inline constexpr const char* kTitle = "sounds/bgm_title.ogg";
inline constexpr const char* kStageSelect = "sounds/bgm_select.ogg";
inline constexpr const char* kLevelUpRoom = "sounds/bgm_levelup.ogg";
inline constexpr const char* kFarm = "sounds/bgm_farm.ogg";
inline constexpr const char* kGameOver = "sounds/bgm_gameover.ogg";
// As loud as a battle's music, under the effects.
inline constexpr float kVolume = 0.5f;
}  // namespace music

void PlaySceneMusic(Engine& engine, const char* clip);

}  // namespace mamori

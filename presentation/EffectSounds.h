#pragma once
// The game's sound effects, one clip each in the content folder, and a way
// to play one by its path from anywhere in the game (see SoundObjects: each
// clip keeps to its voice limit). A sound is never part of the battle's
// simulation: it draws no random number and changes nothing that is hashed.
#include <string>

namespace mamori {

class Engine;

namespace sfx {
inline constexpr const char* kButton = "sounds/se_button.ogg";       // a tap on any control
inline constexpr const char* kPlace = "sounds/se_place.ogg";         // a friend set down
inline constexpr const char* kEnemyDie = "sounds/se_enemy_die.ogg";
inline constexpr const char* kBeanDrop = "sounds/se_bean_drop.ogg";
inline constexpr const char* kLifeLost = "sounds/se_life_lost.ogg";
inline constexpr const char* kWaveStart = "sounds/se_wave_start.ogg";
inline constexpr const char* kClear = "sounds/se_clear.ogg";
inline constexpr const char* kGameOver = "sounds/se_gameover.ogg";
inline constexpr const char* kBeansGained = "sounds/se_beans_gained.ogg";
inline constexpr const char* kLevelUp = "sounds/se_levelup.ogg";     // a level bought
inline constexpr const char* kHarvest = "sounds/se_harvest.ogg";

// Each friend's shot as it leaves and its hit where it lands: friend 1..6.
std::string ShotClip(int friendNumber);
std::string HitClip(int friendNumber);
}  // namespace sfx

// Plays the effect at `volume` on the effects' volume control; a clip that
// does not load is logged once by the audio system and plays nothing.
void PlayEffect(Engine& engine, const std::string& clip, float volume = 1);

}  // namespace mamori

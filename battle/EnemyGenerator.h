#pragma once
// A stage's wave table: the music of the battle's start and the waves in the
// order they are sent. Plain authored data, read from the stage file.
#include <string>
#include <vector>

namespace mamori {

enum class EntryPoint : int { Zero = 0, One = 1, Two = 2, Three = 3 };

// Clips are paths of sound files; empty means none.
struct SoundEnemyGenerator {
  std::string m_se;
  float m_seVolume = 1;
  std::string m_bgm;
  float m_bgmVolume = 0.5f;
};

struct Wave {
  float m_delayTimeSec = 0;
  EntryPoint m_entryPoint = EntryPoint::Zero;
  std::string m_ufo;  // template path; empty: the wave comes without a UFO
  SoundEnemyGenerator m_sound;
  float m_entrySpeed = 1;
  std::vector<std::string> m_enemy;  // template paths, in order of appearance
};

struct EnemyGenerator {
  SoundEnemyGenerator m_sound;
  std::vector<Wave> m_waves;
};

}  // namespace mamori

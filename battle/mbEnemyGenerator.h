#pragma once
// The wave spawner: sends the stage's waves on their timers, creates each
// wave's enemies at its entry point, brings UFO carriers in and out, counts
// down to the next wave and starts the music. On the object "InGameManager".
#include <array>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "battle/EnemyGenerator.h"
#include "platform/core/Ref.h"
#include "platform/render/Rect.h"
#include "platform/ui/Text.h"
#include "game/mbCustomMB.h"

namespace mamori {

class Camera;
class mbInGameManager;

class mbEnemyGenerator : public mbCustomMB {
 public:
  EnemyGenerator m_enemyGene;  // ジェネレート関係の設定シート
  std::vector<Wave> m_waves;
  int m_remainingWaveNum = 0;  // 残Wave回数(書き込み禁止）
  Ref<Text> m_enemyDelayTimeText;  // Enemyディレイタイムを表示するUI(自動設定)
  float m_countTime = 0;
  bool m_isLastWave = false;
  Ref<mbInGameManager> m_inGameManager;
  std::array<glm::vec3, 4> m_enemyStartPoints{};
  const float m_ufoPosOffs = 1;
  // Room around a UFO to the view's edges and the HUD, world units: twice the
  // camera's shake (0.3 at most), since its path may be worked out under one
  // shake and shown under another, then carries it onto neither.
  static constexpr float kUfoRoom = 0.65f;
  // The fades of its coming and going, seconds.
  static constexpr float kUfoFade = 0.5f;

  bool IsLastEnemyGenerate() const { return m_isLastEnemyGenerate; }
  int GetRemainingWaveNum() const { return m_remainingWaveNum; }
  // While held, the first wave's timer, its countdown and its UFO wait: the
  // tutorial's opening steps are read before anything walks. Set before the
  // first frame; released once, after which the waves run as without it.
  void HoldFirstWave(bool hold) { m_holdFirstWave = hold; }
  // The wave to be sent next, or -1 once every wave is sent.
  int NextWave() const { return m_isLastWave || m_waves.empty() ? -1 : m_nextWave; }
  // Where wave `_wave`'s enemies appear.
  glm::vec3 EntryPosition(int _wave) const { return GetEnemyStartPointFromParam(_wave); }
  // A wave is waiting on its timer and the player may send it now (not while
  // the first wave is held for the tutorial).
  bool CanCallNextWave() const { return m_wavesStarted && NextWave() >= 0; }
  // Sends the next wave now and pays its bonus (CallEarlyBonus of the seconds
  // it had left) as cost; the waves after it keep their delays from it.
  // Returns the bonus, 0 when no wave could be called.
  int CallNextWave();
  // The UFOs brought in and not yet gone, oldest first (for the battle hash).
  std::vector<GameObject*> Ufos() const;

  void Start() override;
  void Update() override;

 private:
  void StartWaves();
  void GetEnemyStartPointFromScene();
  glm::vec3 GetEnemyStartPointFromParam(int _wave) const;
  void UpdateDelayTime();
  void PlayBGM(const std::string& clip, float volume);
  void PlaySE(const std::string& clip, float volume);
  void GeneUFO_First();
  void GeneUFO(int _nowWaveIdx);
  Rect UfoArea(const Camera& camera) const;
  void UfoBox(GameObject& ufo, const Camera& camera, glm::vec2& lo, glm::vec2& hi) const;
  void FadeUFO(GameObject& ufo, float from, float to, float delay);
  void MoveUFO(const glm::vec3& position, GameObject& ufo);
  void MoveOutSideUFO(GameObject& ufo);
  GameObject* BringUFO(int wave);
  // Sends the waves from `_from` on, each after its delay; the first at once when `_now`.
  Routine GeneEnemyGroup(int _from = 0, bool _now = false);
  void SendWave(int _wave);
  Routine GeneEnemy(int _wave);
  Routine MoveReturnUFO_Start(Ref<GameObject> ufo);
  Routine MoveReturnUFO(Ref<GameObject> ufo, int _nowWaveIdx);
  Routine ReturnUFOAfter(Ref<GameObject> ufo, float stay);

  bool m_isLastEnemyGenerate = false;
  bool m_holdFirstWave = false;
  bool m_wavesStarted = false;
  bool m_firstUfoDue = false;
  int m_nextWave = 0;
  RoutineId m_waveRoutine = 0;
  std::vector<Ref<GameObject>> m_ufos;
};

// Seconds as the countdown shows them: rounded to a whole number, with
// thousands separators ("1,234"); never "-0".
std::string FormatCountdown(float seconds);

}  // namespace mamori

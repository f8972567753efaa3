#pragma once
// The battle controller: life and cost, break-throughs, the battle screen and
// its buttons, the clear sequence (beans, rank, saved results, secret stage,
// all-clear mark) and game over. On the scene object "InGameManager".
#include <array>
#include <string>

#include "battle/SecretStage.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "game/ClearRank.h"
#include "game/LastStage.h"
#include "game/mbCustomMB.h"

namespace mamori {

class mbBattleMainCanvasRoot;
class mbEnemyGenerator;
class mbSceneMover;

class mbInGameManager : public mbCustomMB {
 public:
  enum class Rank : int { S = 0, A = 1, B = 2, C = 3, D = 4 };
  enum class TimeS : int { Stop = 0, Default = 1, Doubule = 2 };

  static constexpr const char* kStageSelectScene = "01_SelectLevel";
  static constexpr const char* kGameOverScene = "09_GameOver";
  static constexpr const char* kLastStageScene = "Stage_30";

  int m_life = 5;      // ライフ(0になるとゲームオーバー)
  int m_cost = 300;    // 人脈(近隣に住んでいる人の召喚に必要)
  bool m_isClear = false;
  float m_nowTimeScale = 1;
  std::string m_nextScene;        // クリアUIをタップした時の遷移先
  std::string m_unlockStageName;  // このステージをクリアした際にロックが解除されるシーン名を入力
  int m_breakThroughEnemyCount = 0;
  Ref<mbEnemyGenerator> m_enemyGenerator;
  Ref<mbSceneMover> m_sm;
  Ref<mbBattleMainCanvasRoot> m_bmcr;
  Ref<Text> m_lifeText;
  Ref<Text> m_costText;
  Ref<Text> m_remindWaveText;
  Ref<GameObject> m_selectFriendUI;
  Ref<Image> m_inactiveX2Img;
  Ref<GameObject> m_pauseFullScreenImg;
  Ref<GameObject> m_clearUI;
  Ref<Text> m_breakThroghedEnemyNumText;
  std::array<Ref<GameObject>, 5> m_ranks;
  ClearRank m_clearRank = ClearRank::S;
  std::string m_Canvas_InGameMain;   // ゲーム中に使用するメインUI (template path)
  std::string m_Canvas_InGameStart;  // ゲームスタート時のホワイトアウトUI (template path)
  std::string m_Canvas_MameBonus;    // Sランク取得時の動画広告表示UI (template path)
  SecretStage m_secretStage;

  // The stage last lost in this run; what the game-over scene's Retry reloads.
  // Kept below the battle so the scene mover can read it too.
  static inline std::string& s_lastStageScene = LastStage::s_lastStageScene;

  void Start() override;
  void Update() override;

  int Cost() const { return m_cost; }
  void DecrementCost(int _value);
  void IncrementCost(int _value);
  void DecrementLife();
  void IncrementLife(int val);
  void UpdateUI_RemindWave(int _value);
  void Clear();

  void ToggleDoubleSpeed();
  // Pauses a running battle, resumes a paused one at m_nowTimeScale.
  void PauseGame();
  bool isPaused() const { return m_isPaused; }
  // The speed the pause and double-speed buttons show: 0 while paused, else the chosen one.
  float ShownTimeScale() const;
  void GoStageSelect();

  // An S clear opens the bean bonus screen this long after it, in game time.
  static constexpr float kMameBonusDelaySeconds = 2;
  // Waits, then makes the bean bonus screen and hands it the battle's beans.
  Routine Show_MameBonusUI();

  // Life ran out; the game-over scene is loading.
  bool isGameOver() const { return m_isGameOver; }

 private:
  void ScreenWhiteIn();
  void GeneConnectInGameCanvas();
  void InitLifeText();
  void UpdateUI_cost();
  void CostUIAnimation();
  void HideRuntimeObj();
  void HideClearUI();
  void ClearCheck();
  void SaveDropMame();
  void ShowClearUI();
  void ShowRankUI();
  void SetUnLockFlagClearFlag();
  void UnLockSecretStage();
  void MameBonusOffer();
  void AllClearCheck();
  void GameOver();
  void MoveNextScene();
  // The pause and speed buttons' looks from the state.
  void ShowSpeedAndPause();
  // A battle nobody can see waits, paused, for the player's return.
  void PauseWhenHidden();

  bool m_isGameOver = false;
  bool m_isPaused = false;
  int m_timesHiddenSeen = 0;
};

}  // namespace mamori

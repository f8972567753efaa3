#pragma once
// The root of the battle screen: the references the battle controller and
// the wave spawner take over, plus the red damage flash, the stage name on
// the clear panel and the battle's bean count. On the screen's root canvas.
#include <array>
#include <string>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/tween/TweenHandle.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "battle/BattleSeams.h"
#include "game/mbCustomMB.h"

namespace mamori {

class mbBattleMainCanvasRoot : public mbCustomMB {
 public:
  // ■ ライフ＆人脈UI
  Ref<Text> m_lifeText;
  Ref<Text> m_costText;
  // ■ 残りWave表示UI
  Ref<Text> m_remindWaveText;
  Ref<GameObject> m_selectFriendUI;
  // ■ 2倍速＆ポーズボタン
  Ref<GameObject> m_pauseRoot;
  Ref<GameObject> m_x2Root;
  Ref<Image> m_inactiveX2Img;
  Ref<Image> m_resumeImg;  // the pause button's look while paused
  Ref<GameObject> m_pauseFullScreenImg;
  Ref<Button> m_button_retry;
  Ref<Button> m_button_goStageSelect;
  // ■ 次のエネミまで..の秒数テキスト
  Ref<Text> m_enemyDelayTimeText;
  // ■ クリア時に出すUI関係
  Ref<GameObject> m_clearUI;
  Ref<GameObject> m_ClearBG;
  Ref<Text> m_breakThroghedEnemyNumText;
  std::array<Ref<GameObject>, 5> m_ranks;  // S, A, B, C, D
  // ダメージを受けた時の赤画面UI
  Ref<Image> m_damageRedScreen;
  // 豆表示UI: the bean pop-up's template path
  std::string m_getMameUI;
  int tempGetMameNum = 0;
  Ref<Text> m_getMameNumText;  // ゲーム中に入手した豆を表示するテキストUI
  // クリアUI下に表示する現在のシーン名
  Ref<Text> m_clearSceneText;
  // The panels that stay over the field (counters, speed and pause, the friend
  // counts): what flies over the field keeps clear of them.
  std::vector<Ref<RectTransform>> m_hudPanels;
  // The screen's friend placement controller, where a dying enemy finds it without a search.
  Ref<FriendButtonColorer> m_friendSelector;

  void Start() override;
  // Flashes the screen red: alpha 0.5 down to 0 in a second, out-expo. A
  // flash during another replaces it, so the older one cannot switch it off.
  void DamageRedScreen();

 private:
  void SetValue(float alpha);
  void ShowClearSceneName();

  TweenHandle m_redFlash;
};

}  // namespace mamori

#include "battle/mbInGameManager.h"

#include "battle/BattleRules.h"
#include "battle/BattleSeams.h"
#include "battle/mbBattleMainCanvasRoot.h"
#include "battle/mbEnemyGenerator.h"
#include "platform/core/Engine.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Screen.h"
#include "platform/tween/Tween.h"
#include "presentation/EffectSounds.h"
#include "progress/MamePurse.h"
#include "progress/mbSceneMover.h"
#include "progress/save.h"

namespace mamori {

void mbInGameManager::Start() {
  m_enemyGenerator = GetComponent<mbEnemyGenerator>();
  m_sm = GetComponent<mbSceneMover>();
  ScreenWhiteIn();
  GeneConnectInGameCanvas();
  InitLifeText();
  UpdateUI_cost();
  HideRuntimeObj();
  HideClearUI();
  if (const Screen* screen = engine().FindService<Screen>()) m_timesHiddenSeen = screen->timesHidden;
}

void mbInGameManager::Update() {
  ClearCheck();
  PauseWhenHidden();
}

void mbInGameManager::PauseWhenHidden() {
  const Screen* screen = engine().FindService<Screen>();
  if (!screen || screen->timesHidden == m_timesHiddenSeen) return;
  m_timesHiddenSeen = screen->timesHidden;
  if (!m_isPaused && !m_isClear && !m_isGameOver) PauseGame();
}

void mbInGameManager::ScreenWhiteIn() {
  if (m_Canvas_InGameStart.empty()) return;
  if (GameObject* overlay = engine().Instantiate(m_Canvas_InGameStart)) engine().Destroy(overlay, 2.0f);
}

void mbInGameManager::GeneConnectInGameCanvas() {
  GameObject* screen = engine().Instantiate(m_Canvas_InGameMain);
  if (!screen) return;
  mbBattleMainCanvasRoot* root = screen->GetComponent<mbBattleMainCanvasRoot>();
  m_bmcr = root;
  if (!root) {
    engine().log().Error("battle screen \"" + m_Canvas_InGameMain + "\" has no mbBattleMainCanvasRoot");
    return;
  }
  m_lifeText = root->m_lifeText;
  m_costText = root->m_costText;
  m_remindWaveText = root->m_remindWaveText;
  m_clearUI = root->m_clearUI;
  m_selectFriendUI = root->m_selectFriendUI;
  m_inactiveX2Img = root->m_inactiveX2Img;
  m_pauseFullScreenImg = root->m_pauseFullScreenImg;

  if (mbEnemyGenerator* generator = m_enemyGenerator.Get()) {
    generator->m_enemyDelayTimeText = root->m_enemyDelayTimeText;
    UpdateUI_RemindWave(generator->m_remainingWaveNum);
  }

  auto wire = [](GameObject* object, std::function<void()> handler) {
    if (!object) return;
    if (Button* button = object->GetComponent<Button>()) button->onClick.AddListener(std::move(handler));
  };
  // Bound to this controller's lifetime, as every listener: a press after it is gone does nothing.
  const Ref<mbInGameManager> self = this;
  auto call = [self](void (mbInGameManager::*handler)()) {
    return [self, handler] {
      if (mbInGameManager* manager = self.Get()) (manager->*handler)();
    };
  };
  wire(root->m_ClearBG.Get(), call(&mbInGameManager::MoveNextScene));
  wire(root->m_x2Root.Get(), call(&mbInGameManager::ToggleDoubleSpeed));
  wire(root->m_pauseRoot.Get(), call(&mbInGameManager::PauseGame));
  if (Button* retry = root->m_button_retry.Get()) retry->onClick.AddListener(call(&mbInGameManager::PauseGame));
  if (Button* select = root->m_button_goStageSelect.Get())
    select->onClick.AddListener(call(&mbInGameManager::GoStageSelect));

  m_breakThroghedEnemyNumText = root->m_breakThroghedEnemyNumText;
  m_ranks = root->m_ranks;
  ShowSpeedAndPause();
}

void mbInGameManager::InitLifeText() {
  if (Text* t = m_lifeText.Get()) t->text = std::to_string(m_life);
}

void mbInGameManager::UpdateUI_cost() {
  if (Text* t = m_costText.Get()) t->text = std::to_string(m_cost);
}

void mbInGameManager::CostUIAnimation() {
  Text* t = m_costText.Get();
  if (!t) return;
  Transform& label = t->transform();
  // Back to normal size first: a second gain within 0.2 seconds would otherwise find the label at
  // a scale left half-way by the first.
  label.SetLocalScale(glm::vec3(1));
  tween::ScaleFrom(label, glm::vec3(3), 0.2f).Ease(tween::EaseType::OutExpo);
}

void mbInGameManager::HideRuntimeObj() {
  for (GameObject* go : world().FindAllWithTag("HideRuntime"))
    if (MeshRenderer* mesh = go->GetComponent<MeshRenderer>()) mesh->SetEnabled(false);
}

void mbInGameManager::HideClearUI() {
  if (GameObject* clear = m_clearUI.Get()) clear->SetActive(false);
}

// There is no lower bound: 300 less 350 leaves -50. A caller that must not overspend has to
// compare with Cost() first.
void mbInGameManager::DecrementCost(int _value) {
  m_cost -= _value;
  UpdateUI_cost();
}

void mbInGameManager::IncrementCost(int _value) {
  m_cost += _value;
  UpdateUI_cost();
  CostUIAnimation();
}

void mbInGameManager::DecrementLife() {
  // A cleared battle is over: an enemy still walking (one a slower, earlier
  // wave sent after the clear) takes no life and cannot turn the clear into
  // a game over.
  if (m_isClear) return;
  engine().log().Info("防衛ラインを突破されました");
  PlayEffect(engine(), sfx::kLifeLost, 0.8f);
  m_life -= 1;
  InitLifeText();
  if (m_life <= 0) GameOver();
  m_breakThroughEnemyCount += 1;
}

void mbInGameManager::IncrementLife(int val) {
  m_life += val;
  InitLifeText();
}

void mbInGameManager::UpdateUI_RemindWave(int _value) {
  if (Text* t = m_remindWaveText.Get()) t->text = std::to_string(_value);
}

void mbInGameManager::GameOver() {
  // Once: later enemies at the goal must not start a second load.
  if (m_isGameOver) return;
  m_isGameOver = true;
  // Noted while the battle is still the active scene, so that a retry knows which stage to reload.
  s_lastStageScene = engine().scenes().ActiveSceneName();
  if (mbSceneMover* mover = m_sm.Get()) mover->LoadingSceneNotFullScreen(kGameOverScene);
  // The time scale belongs to the engine and not to the scene, so double speed would carry over
  // into the game-over scene.
  engine().time().SetTimeScale(1);
}

void mbInGameManager::ClearCheck() {
  mbEnemyGenerator* generator = m_enemyGenerator.Get();
  // The generator's flag is needed because the field is also empty before the first wave and can
  // be empty between waves. It is tested first, so the tag search is skipped until the last enemy
  // has been made.
  if (generator && generator->IsLastEnemyGenerate() && !world().FindWithTag("Enemy")) Clear();
}

void mbInGameManager::Clear() {
  // A lost battle stays lost, even when its last enemy took the last life.
  if (m_isClear || m_isGameOver) return;
  m_isClear = true;
  PlayEffect(engine(), sfx::kClear);
  SaveDropMame();
  if (GameObject* panel = m_selectFriendUI.Get()) panel->SetActive(false);
  ShowClearUI();
  ShowRankUI();
  SetUnLockFlagClearFlag();
  UnLockSecretStage();
  // The results are on disk at once, so closing the game on the clear panel keeps them.
  save::Flush();
  MameBonusOffer();
  AllClearCheck();
}

void mbInGameManager::SaveDropMame() {
  // At the count's limit only what fits is banked; the panel, and a bonus
  // offer after it, go by that.
  const int beans = PayMame(m_bmcr ? m_bmcr->tempGetMameNum : 0).paid;
  if (mbBattleMainCanvasRoot* root = m_bmcr.Get()) root->tempGetMameNum = beans;
  save::Flush();
  if (mbBattleMainCanvasRoot* root = m_bmcr.Get())
    if (Text* t = root->m_getMameNumText.Get()) t->text = std::to_string(beans);
}

void mbInGameManager::ShowClearUI() {
  if (GameObject* clear = m_clearUI.Get()) clear->SetActive(true);
}

void mbInGameManager::ShowRankUI() {
  if (Text* t = m_breakThroghedEnemyNumText.Get()) t->text = std::to_string(m_breakThroughEnemyCount);
  const ClearRank rank = RankFromBreakThroughs(m_breakThroughEnemyCount);
  // The rank's number is the index into the five marks, so the order of m_ranks must follow the
  // enum.
  if (GameObject* mark = m_ranks[static_cast<size_t>(rank)].Get()) mark->SetActive(true);
  m_clearRank = rank;
}

void mbInGameManager::SetUnLockFlagClearFlag() {
  const std::string& stage = engine().scenes().ActiveSceneName();
  save::Save_UnLockFlag(stage, true);
  save::Save_ClearFlag(stage, true);
  // A lower number is a better rank, so a worse replay leaves the stored rank as it was.
  if (static_cast<int>(m_clearRank) < static_cast<int>(save::Load_ClearRank(stage)))
    save::Save_ClearRank(stage, m_clearRank);
  // The last stage and the secret stages open nothing; an empty name would be
  // a save entry without a key.
  if (!m_unlockStageName.empty()) save::Save_UnLockFlag(m_unlockStageName, true);
}

void mbInGameManager::UnLockSecretStage() {
  if (UnlocksSecretStage(m_secretStage, m_clearRank)) save::Save_UnLockFlag(m_secretStage.m_unlockStageName, true);
}

void mbInGameManager::MameBonusOffer() {
  // Only S, and then one clear in two.
  if (m_clearRank != ClearRank::S) return;
  // A battle without beans has nothing to multiply: no offer. The draw still
  // comes first, so what follows a clear draws as it did.
  const bool drawn = engine().random().Range(0, 2) == 0;
  if (drawn && m_bmcr && m_bmcr->tempGetMameNum > 0) StartRoutine(Show_MameBonusUI());
}

Routine mbInGameManager::Show_MameBonusUI() {
  co_await WaitSeconds{kMameBonusDelaySeconds};
  GameObject* screen = engine().Instantiate(m_Canvas_MameBonus);
  if (!screen) co_return;
  BeanBonusScreen* bonus = screen->GetComponent<BeanBonusScreen>();
  if (!bonus) {
    engine().log().Error("bean bonus screen \"" + m_Canvas_MameBonus + "\" has no mbMameBonus");
    co_return;
  }
  bonus->ReceiveGetMame(m_bmcr ? m_bmcr->tempGetMameNum : 0);
}

void mbInGameManager::AllClearCheck() {
  if (engine().scenes().ActiveSceneName() == kLastStageScene) save::Save_AllClear();
}

// Pause is a state of its own: while paused the speed button only picks the
// speed that resuming gives. Neither button reads the global time scale, so a
// freeze held by a cut-in or a message is neither lifted nor taken for a pause.
void mbInGameManager::ToggleDoubleSpeed() {
  m_nowTimeScale = m_nowTimeScale == 2 ? 1.0f : 2.0f;
  if (!m_isPaused) engine().time().SetTimeScale(m_nowTimeScale);
  ShowSpeedAndPause();
}

float mbInGameManager::ShownTimeScale() const { return m_isPaused ? 0.0f : m_nowTimeScale; }

void mbInGameManager::PauseGame() {
  m_isPaused = !m_isPaused;
  if (GameObject* overlay = m_pauseFullScreenImg.Get()) overlay->SetActive(m_isPaused);
  engine().time().SetTimeScale(ShownTimeScale());
  ShowSpeedAndPause();
}

void mbInGameManager::ShowSpeedAndPause() {
  if (Image* img = m_inactiveX2Img.Get()) img->SetEnabled(m_nowTimeScale == 1);
  if (mbBattleMainCanvasRoot* root = m_bmcr.Get())
    if (Image* img = root->m_resumeImg.Get()) img->SetEnabled(m_isPaused);
}

void mbInGameManager::GoStageSelect() {
  if (mbSceneMover* mover = m_sm.Get()) mover->LoadingSceneNotFullScreen(kStageSelectScene);
}

void mbInGameManager::MoveNextScene() {
  if (mbSceneMover* mover = m_sm.Get()) mover->LoadingSceneNotFullScreen(m_nextScene);
}

}  // namespace mamori

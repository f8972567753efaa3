#include "app/StagePlayer.h"

#include "content/TutorialContent.h"

#include <algorithm>

#include "app/CasualBot.h"
#include "app/GreedyBot.h"
#include "battle/mbBattleMainCanvasRoot.h"
#include "battle/mbEnemyGenerator.h"
#include "battle/mbInGameManager.h"
#include "content/MameBonusScreen.h"
#include "content/TutorialContent.h"
#include "platform/core/Engine.h"
#include "platform/input/Pointer.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "progress/mbSceneMover.h"

namespace mamori {
namespace {

constexpr const char* kSelect = mbSceneMover::kStageSelectScene;
constexpr const char* kGameOver = mbInGameManager::kGameOverScene;
constexpr const char* kStorySkipButton = "SkipButton";
constexpr int kSettleFrames = 60;   // an end screen pops in with tweens; a person looks at it a moment
constexpr int kLoadFrames = 120;    // after a press, the frames a scene load may take before pressing again
constexpr int kPatience = 1200;     // frames without the awaited scene: stuck
constexpr double kStep = 1.0 / 60.0;  // the fixed step the campaign ticks with
constexpr double kOfferPatienceSeconds = 0.5;  // game time beyond the bean bonus offer's delay

glm::vec2 Center(const Rect& r) { return {r.x + r.w / 2, r.y + r.h / 2}; }

}  // namespace

int StageResult::livesLost() const { return std::clamp(startLife - life, 0, std::max(startLife, 0)); }

StagePlayer::StagePlayer(Engine& engine, std::string stage, std::string bot, double maxGameSeconds, uint64_t seed)
    : engine_(engine), botName_(std::move(bot)), seed_(seed), maxGameSeconds_(maxGameSeconds) {
  result_.stage = std::move(stage);
}

StagePlayer::~StagePlayer() = default;

void StagePlayer::Enter(Phase phase) {
  phase_ = phase;
  phaseFrames_ = 0;
  cooldown_ = 0;
  looked_.Reset();
}

StagePlayer::Event StagePlayer::Fail(std::string why) {
  failure_ = std::move(why);
  Enter(Phase::Failed);
  return Event::Failed;
}

void StagePlayer::Tap(glm::vec2 screen) {
  engine_.Service<Pointer>().Press(screen);
  heldAt_ = screen;
  holding_ = true;
}

StagePlayer::Press StagePlayer::PressButton(GameObject* go) {
  Button* button = go && go->activeInHierarchy() ? go->GetComponent<Button>() : nullptr;
  auto* rect = button ? dynamic_cast<RectTransform*>(&go->transform()) : nullptr;
  if (!button || !rect || !button->interactable()) return Press::Missing;
  if (cooldown_ > 0) return Press::Waiting;
  // A button that pops in or scrolls is pressed once it stands where it
  // stood a frame before, so that the release lands on it too.
  const glm::vec2 at = Center(rect->screenBounds());
  const bool still = looked_.Get() == go && at == lookedCenter_;
  looked_ = go;
  lookedCenter_ = at;
  if (!still) return Press::Waiting;
  looked_.Reset();
  cooldown_ = kLoadFrames;
  Graphic* top = engine_.Service<EventSystem>().Raycast(at);
  if (top && (&top->gameObject() == go || top->transform().IsChildOf(&go->transform()))) {
    Tap(at);
  } else {
    button->onClick.Invoke();
  }
  return Press::Tapped;
}

void StagePlayer::Feed() {
  Pointer& pointer = engine_.Service<Pointer>();
  pointer.BeginFrame();
  if (holding_) {
    pointer.Release(heldAt_);
    holding_ = false;
    return;
  }
  if (cooldown_ > 0) --cooldown_;
  World& world = engine_.world();
  switch (phase_) {
    case Phase::ToSelect: {
      GameObject* select = world.Find(kSelect);
      // A story scene between stages is skipped, as a player in a hurry would.
      if (!select) select = world.Find(kStorySkipButton);
      PressButton(select);
      return;
    }
    case Phase::PressStage:
      PressButton(world.Find(result_.stage));
      return;
    case Phase::Battle:
      if (bot_) bot_->Feed();
      if (casual_) casual_->Feed();
      return;
    case Phase::ClearPanel:
      if (pointer.held()) {  // the bot's last press
        pointer.Release(pointer.position());
        return;
      }
      if (phaseFrames_ <= kSettleFrames || !manager_ || !manager_->m_bmcr) return;
      // The bean bonus offer is declined, as a person in a hurry would.
      if (GameObject* close = world.Find(kMameBonusCloseButton)) {
        PressButton(close);
        return;
      }
      // After an S clear a person sees whether the offer comes before going on.
      if (result_.rank == ClearRank::S &&
          engine_.time().time() < clearedAt_ + mbInGameManager::kMameBonusDelaySeconds + kOfferPatienceSeconds)
        return;
      PressButton(manager_->m_bmcr->m_ClearBG.Get());
      return;
    case Phase::GameOver:
      if (pointer.held()) {
        pointer.Release(pointer.position());
        return;
      }
      if (phaseFrames_ > kSettleFrames && engine_.scenes().ActiveSceneName() == kGameOver)
        PressButton(world.Find(kSelect));
      return;
    case Phase::Leaving:
      if (pointer.held()) pointer.Release(pointer.position());
      return;
    case Phase::Done:
    case Phase::Failed:
      return;
  }
}

void StagePlayer::EndBattle(const char* result) {
  mbInGameManager& m = *manager_;
  result_.result = result;
  if (m.m_isClear) result_.rank = m.m_clearRank;
  result_.life = m.m_life;
  result_.breakthrough = m.m_breakThroughEnemyCount;
  result_.beans = m.m_bmcr ? m.m_bmcr->tempGetMameNum : 0;
  result_.gameSeconds = engine_.time().time() - battleStart_;
  clearedAt_ = engine_.time().time();
  bot_.reset();
  casual_.reset();
}

StagePlayer::Event StagePlayer::After() {
  ++phaseFrames_;
  const std::string& scene = engine_.scenes().ActiveSceneName();
  switch (phase_) {
    case Phase::ToSelect:
      if (scene == kSelect) {
        Enter(Phase::PressStage);
        return Event::None;
      }
      if (phaseFrames_ > kPatience) return Fail("no way from the scene " + scene + " to " + kSelect);
      return Event::None;
    case Phase::PressStage: {
      if (scene != result_.stage) {
        if (phaseFrames_ > kPatience)
          return Fail(scene == kSelect ? "the stage select has no button " + result_.stage + " that opens it"
                                       : "pressing " + result_.stage + " led to the scene " + scene);
        return Event::None;
      }
      GameObject* go = engine_.world().Find("InGameManager");
      manager_ = go ? go->GetComponent<mbInGameManager>() : nullptr;
      if (!manager_) return Fail(result_.stage + " did not build a battle");
      battleStart_ = engine_.time().time();
      battleFrames_ = 0;
      result_.startLife = manager_->m_life;
      if (botName_ == "greedy") {
        bot_ = std::make_unique<GreedyBot>(engine_);
      } else if (botName_ == "casual") {
        // Each stage of a run gets its own habits of the day, the same for the same seed.
        uint64_t mixed = seed_;
        for (char c : result_.stage) mixed = mixed * 1099511628211ULL + static_cast<unsigned char>(c);
        casual_ = std::make_unique<CasualBot>(engine_, mixed);
      } else {
        // Nobody would read a step: without the bot the tutorial stays away, as in autoplay.
        SwitchOffBattleTutorial(engine_);
      }
      Enter(Phase::Battle);
      return Event::None;
    }
    case Phase::Battle:
      if (!manager_ || scene != result_.stage) return Fail(result_.stage + " ended without a clear or a game over");
      if (manager_->m_isClear) {
        EndBattle("clear");
        Enter(Phase::ClearPanel);
        return Event::BattleEnded;
      }
      if (manager_->isGameOver()) {
        EndBattle("gameover");
        Enter(Phase::GameOver);
        return Event::BattleEnded;
      }
      ++battleFrames_;
      // Game time stands still while paused: a battle held still twice as long ends too.
      if (engine_.time().time() - battleStart_ >= maxGameSeconds_ || battleFrames_ * kStep >= 2 * maxGameSeconds_) {
        // Nobody wins or loses: leave as a player would, through the pause overlay's button.
        EndBattle("timeout");
        manager_->GoStageSelect();
        Enter(Phase::Leaving);
        return Event::BattleEnded;
      }
      return Event::None;
    case Phase::ClearPanel:
      if (scene != result_.stage) {
        Enter(Phase::Done);
        return Event::Done;
      }
      if (phaseFrames_ == kSettleFrames) return Event::EndScreen;
      if (phaseFrames_ > kPatience) return Fail("a tap on the clear panel of " + result_.stage + " led nowhere");
      return Event::None;
    case Phase::GameOver:
      if (scene == kGameOver) {
        if (phaseFrames_ < kSettleFrames) return Event::None;
        if (phaseFrames_ == kSettleFrames) return Event::EndScreen;
      } else if (scene != result_.stage) {
        Enter(Phase::Done);
        return Event::Done;
      } else {
        phaseFrames_ = 0;  // the game-over screen is still loading
      }
      if (phaseFrames_ > kPatience) return Fail("no way back from " + std::string(kGameOver));
      return Event::None;
    case Phase::Leaving:
      if (scene != result_.stage) {
        Enter(Phase::Done);
        return Event::Done;
      }
      if (phaseFrames_ > kPatience) return Fail(result_.stage + " could not be left");
      return Event::None;
    case Phase::Done:
      return Event::Done;
    case Phase::Failed:
      return Event::Failed;
  }
  return Event::None;
}

double StagePlayer::BattleSeconds() const {
  return phase_ == Phase::Battle ? engine_.time().time() - battleStart_ : -1;
}

std::string StagePlayer::Doing() const {
  switch (phase_) {
    case Phase::ToSelect: return "to the stage select";
    case Phase::PressStage: return "opening " + result_.stage;
    case Phase::Battle: {
      std::string s = "battle " + std::to_string(static_cast<int>(BattleSeconds())) + " s";
      if (manager_) s += ", life " + std::to_string(manager_->m_life);
      return s;
    }
    case Phase::ClearPanel: return "cleared";
    case Phase::GameOver: return "game over";
    case Phase::Leaving: return "leaving";
    case Phase::Done: return "done";
    case Phase::Failed: return "stuck";
  }
  return {};
}

}  // namespace mamori

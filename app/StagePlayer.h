#pragma once
// Plays one stage through the scenes a player passes, frame by frame: to the
// stage select (from the title or wherever a button named "01_SelectLevel"
// leads there), the stage's button, the battle (by the greedy bot or by
// nobody), then a tap on the clear panel (a bean bonus offer declined first)
// or, after a game over, the game-over screen's way back to the stage select.
// Every press goes through the pointer where the button is on screen. Owned by
// the campaign and by headless play.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include <glm/vec2.hpp>

#include "game/ClearRank.h"
#include "platform/core/Ref.h"

namespace mamori {

class Engine;
class GameObject;
class CasualBot;
class GreedyBot;
class mbInGameManager;

// How one battle ended, read from the battle controller when it ended.
struct StageResult {
  std::string stage;
  std::string result = "timeout";  // "clear", "gameover" or "timeout"
  std::optional<ClearRank> rank;   // with a clear
  int startLife = 0;
  int life = 0;
  int breakthrough = 0;
  int beans = 0;  // the battle's bean count (banked only with a clear)
  double gameSeconds = 0;

  bool cleared() const { return result == "clear"; }
  // Lives gone from the starting ones (a skill's extra lives make up for some).
  int livesLost() const;
};

class StagePlayer {
 public:
  // What After saw in the frame just run.
  enum class Event {
    None,
    BattleEnded,  // result() holds the battle's end
    EndScreen,    // the clear panel or the game-over screen stands, not yet tapped
    Done,         // the battle is left and the next scene has opened
    Failed,       // stuck; failure() says where
  };

  // `bot`: "greedy", "casual" (its habits drawn from `seed`) or "none".
  StagePlayer(Engine& engine, std::string stage, std::string bot, double maxGameSeconds, uint64_t seed = 1);
  ~StagePlayer();
  StagePlayer(const StagePlayer&) = delete;
  StagePlayer& operator=(const StagePlayer&) = delete;

  // Starts the pointer's frame and presses or releases for the coming Tick;
  // once per frame, right before Engine::Tick.
  void Feed();
  // Right after the Tick.
  Event After();

  const StageResult& result() const { return result_; }
  const std::string& failure() const { return failure_; }
  // A few words on where it is, for a progress line ("battle 45 s, life 3").
  std::string Doing() const;
  // Game seconds since the battle began; negative before and after it.
  double BattleSeconds() const;

 private:
  enum class Phase { ToSelect, PressStage, Battle, ClearPanel, GameOver, Leaving, Done, Failed };
  enum class Press { Tapped, Waiting, Missing };

  void Enter(Phase phase);
  Event Fail(std::string why);
  // Presses the button of `go` where it stands still on screen, or calls its
  // click handlers where it is hidden or off screen (a long scrolled list).
  Press PressButton(GameObject* go);
  void Tap(glm::vec2 screen);
  void EndBattle(const char* result);

  Engine& engine_;
  StageResult result_;
  std::string botName_;
  uint64_t seed_;
  double maxGameSeconds_;
  Phase phase_ = Phase::ToSelect;
  int phaseFrames_ = 0;
  int cooldown_ = 0;  // frames to let a pressed button's load begin before pressing again
  double battleStart_ = 0;
  long battleFrames_ = 0;  // frames of the battle, also those with game time held still
  double clearedAt_ = 0;  // game time when the battle ended
  Ref<mbInGameManager> manager_;
  std::unique_ptr<GreedyBot> bot_;
  std::unique_ptr<CasualBot> casual_;
  bool holding_ = false;
  glm::vec2 heldAt_{0, 0};
  Ref<GameObject> looked_;  // the button looked at last, and where it stood
  glm::vec2 lookedCenter_{-1, -1};
  std::string failure_;
};

}  // namespace mamori

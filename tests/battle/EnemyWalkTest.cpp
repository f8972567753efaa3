#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "battle/mbInGameManager.h"
#include "content/BattleScene.h"
#include "content/Content.h"
#include "content/TutorialContent.h"
#include "game/LastStage.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "progress/StoreBinding.h"
#include "tests/battle/BattleWorld.h"
#include "tests/support/TempFolder.h"

namespace mamori {
namespace {
using namespace mamori::test;

// Enemies have a radius of 0.5: centres closer than this are a plain overlap
// on the screen, and closer than one radius they are half inside each other.
constexpr float kClose = 0.7f;
constexpr float kSunk = 0.5f;
// The window's fixed step, as the game and its headless runs use.
constexpr double kFrame = 1.0 / 60;
constexpr double kMaxSeconds = 600;

std::string ContentDir() { return std::string(MAMORI_SOURCE_DIR) + "/content"; }

struct Spacing {
  int closePairs = 0;  // pairs that ever came closer than kClose, each counted once
  int sunkPairs = 0;   // pairs that ever came closer than kSunk
  float nearest = 1e9f;
  std::string nearestAt;
};

// A shipped stage played headless from a fresh start with nobody defending
// (as `mamori autoplay --bot none`), at 1x or 2x, until it is lost, with the
// distance between every two enemies on the field measured after each frame.
Spacing Play(const std::string& stage, int speed) {
  AudioSystem::SilentScope silent;
  Engine engine{EngineConfig{.seed = 1, .logEcho = false}};
  TempFolder folder;
  StoreBinding binding(folder.path() / "PlayerPrefs.txt", &engine.log(), &engine.clock());
  LastStage::s_lastStageScene.clear();
  RegisterContent(engine, ContentDir());
  engine.Service<AudioSystem>().SetContentDir(ContentDir());
  Spacing s;
  EXPECT_TRUE(engine.scenes().LoadNow(stage));
  GameObject* managerObject = engine.world().Find("InGameManager");
  mbInGameManager* game = managerObject ? managerObject->GetComponent<mbInGameManager>() : nullptr;
  EXPECT_NE(game, nullptr);
  if (!game) return s;
  SwitchOffBattleTutorial(engine);
  std::set<std::pair<uint64_t, uint64_t>> close, sunk;
  std::set<uint64_t> known;
  std::vector<std::pair<uint64_t, glm::vec2>> at;  // by the object's slot and generation
  for (int64_t frame = 1; !game->m_isClear && !game->isGameOver() && engine.time().time() < kMaxSeconds; ++frame) {
    engine.Tick(kFrame);
    if (frame == 1 && speed == 2) game->ToggleDoubleSpeed();
    at.clear();
    for (GameObject* go : engine.world().FindAllWithTag("Enemy")) {
      if (go->destroyPending()) continue;
      const glm::vec3 p = go->transform().position();
      const ObjectId id = go->id();
      const uint64_t key = uint64_t{id.index} << 32 | id.generation;
      // One that appeared this frame stands where the spawner put it: the crowd has not stepped it yet.
      if (!known.insert(key).second) at.emplace_back(key, glm::vec2(p.x, p.z));
    }
    for (size_t i = 0; i < at.size(); ++i)
      for (size_t j = i + 1; j < at.size(); ++j) {
        const float d = glm::distance(at[i].second, at[j].second);
        const auto pair = std::minmax(at[i].first, at[j].first);
        if (d < kClose) close.insert(pair);
        if (d < kSunk) sunk.insert(pair);
        if (d < s.nearest) {
          s.nearest = d;
          s.nearestAt = "frame " + std::to_string(frame);
        }
      }
  }
  s.closePairs = static_cast<int>(close.size());
  s.sunkPairs = static_cast<int>(sunk.size());
  engine.world().DestroyAll();
  return s;
}

struct EnemyWalkTest : BattleWorld {};

// Enemies that stand still around the goal: those nearer than 1 to it break
// through on their first frame, those farther stay on the field.
TEST_F(EnemyWalkTest, AnEnemyBreaksThroughWithinOneOfTheGoal) {
  struct Case {
    glm::vec2 offset;  // from the goal
    bool breaksThrough;
  };
  const Case cases[] = {
      {{0.95f, 0}, true},
      {{-0.6f, -0.6f}, true},  // 0.85 away
      {{-1.05f, 0}, false},
      {{0.75f, 0.75f}, false},  // 1.06 away
  };
  StageData stage = SmallStage("Stage_GoalReach");
  int breaking = 0;
  for (size_t i = 0; i < std::size(cases); ++i) {
    stage.field.entryPoints[i] = stage.field.goal + cases[i].offset;
    stage.waves.m_waves.push_back(MakeWave(0.25f, static_cast<EntryPoint>(i), {"Test/Still"}, 0.25f));
    breaking += cases[i].breaksThrough;
  }
  stage.waves.m_waves.push_back(MakeWave(1000, EntryPoint::Zero, {"Test/Still"}));  // no clear meanwhile
  ASSERT_NO_FATAL_FAILURE(Play(stage));
  Seconds(2);
  mbInGameManager* game = manager();
  ASSERT_NE(game, nullptr);
  EXPECT_EQ(game->m_breakThroughEnemyCount, breaking);
  EXPECT_EQ(game->m_life, stage.m_life - breaking);
  std::vector<glm::vec2> left;
  for (mbEnemyBehaviour* e : LiveEnemies()) {
    const glm::vec3 p = e->transform().position();
    left.push_back(glm::vec2(p.x, p.z) - stage.field.goal);
  }
  ASSERT_EQ(left.size(), std::size(cases) - static_cast<size_t>(breaking));
  for (const glm::vec2& at : left) EXPECT_GE(glm::length(at), 1.0f) << at.x << ", " << at.y;
}

// The stages whose crowds press closest: corners where a wave bunches up,
// narrow paths where the fast pass the slow, entries that two waves share.
// No enemy sinks into another, and hardly any pair comes close: the few that
// do are at two entries that open into paths 1.6 and 1.7 wide, where one
// just come in can stand no more than 0.6 or 0.7 beside the one before it.
TEST(CrowdSpacingTest, EnemiesOfTheMostCrowdedStagesKeepApartAtBothSpeeds) {
  const char* stages[] = {"Stage_06", "Stage_11", "Stage_22", "Stage_26", "Stage_27", "Stage_29"};
  constexpr int kMaxClosePairs = 5;
  for (int speed : {1, 2}) {
    SCOPED_TRACE(std::to_string(speed) + "x");
    int closePairs = 0;
    for (const char* stage : stages) {
      SCOPED_TRACE(stage);
      const Spacing s = Play(stage, speed);
      closePairs += s.closePairs;
      EXPECT_EQ(s.sunkPairs, 0) << "the nearest two " << s.nearest << " apart at " << s.nearestAt;
    }
    EXPECT_LE(closePairs, kMaxClosePairs);
  }
}

// Every stage, for tuning: run with --gtest_also_run_disabled_tests.
TEST(CrowdSpacingTest, DISABLED_SurveyOfEveryStage) {
  for (int speed : {1, 2}) {
    int closePairs = 0, sunkPairs = 0;
    for (const std::string& name : StageNames(ContentDir() + "/stages")) {
      const Spacing s = Play(name, speed);
      closePairs += s.closePairs;
      sunkPairs += s.sunkPairs;
      std::printf("%dx %-10s close pairs %3d sunk %d nearest %.3f (%s)\n", speed, name.c_str(), s.closePairs,
                  s.sunkPairs, static_cast<double>(s.nearest), s.nearestAt.c_str());
    }
    std::printf("%dx all stages: close pairs %d, sunk pairs %d\n", speed, closePairs, sunkPairs);
  }
}

}  // namespace
}  // namespace mamori

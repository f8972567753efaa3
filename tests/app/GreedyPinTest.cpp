// Determinism of a battle where friends fight: the greedy bot's battle on a
// stage where every kind is placed, enhanced and fires its skill, pinned.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <optional>

#include "app/GreedyBot.h"
#include "battle/BattleHash.h"
#include "battle/mbInGameManager.h"
#include "content/Content.h"
#include "friends/mbFriendCounter.h"
#include "friends/mbFriendInfo.h"
#include "friends/mbFriendSpecialSkill.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "progress/StoreBinding.h"
#include "tests/app/FixtureContent.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempFolder.h"

namespace mamori {
namespace {

struct GreedyRun {
  std::string hash;
  std::array<int, kFriendKindCount> placed{}, enhanced{};
  std::array<bool, kFriendKindCount> fired{};
  bool cleared = false;
};

GreedyRun PlayGreedy(const std::string& stage) {
  AudioSystem::UseDummyDriver();
  test::TempFolder folder;
  Engine engine{EngineConfig{.seed = 1, .logEcho = false}};
  std::optional<StoreBinding> binding;
  binding.emplace(folder.path() / "PlayerPrefs.txt", &engine.log(), &engine.clock());
  RegisterContent(engine);
  GreedyRun run;
  if (!engine.scenes().LoadNow(stage)) return run;
  mbInGameManager* manager = engine.world().FindObjectOfType<mbInGameManager>();
  GreedyBot bot(engine);
  BattleHash hash;
  for (int frame = 0; frame < 60 * 60 * 30 && manager && !manager->m_isClear && !manager->isGameOver(); ++frame) {
    bot.Feed();
    engine.Tick(1.0 / 60);
    hash.AddFrame(engine);
    if (auto* counter = engine.world().FindObjectOfType<mbFriendCounter>())
      for (eFriendID id : kAllFriendIDs) {
        const size_t i = FriendIndex(id);
        run.placed[i] = counter->GetCharaCount(id);
        if (auto* skills = counter->m_friendSpecialSkill.Get())
          run.fired[i] = run.fired[i] || skills->m_specialSkillElements[i].m_wasSpecialSkill;
      }
  }
  for (GameObject* f : engine.world().FindAllWithTag("Friend"))
    if (auto* info = f->GetComponent<mbFriendInfo>())
      run.enhanced[FriendIndex(info->m_id)] = std::max(run.enhanced[FriendIndex(info->m_id)], info->EnhanceCount());
  run.cleared = manager && manager->m_isClear;
  run.hash = hash.hex();
  engine.world().DestroyAll();
  return run;
}

// Stage_10's field and waves with cost to spare: the bot places five of every
// kind, enhances each kind to the top and fires all six skills.
TEST(GreedyPinTest, ABattleWhereEveryKindFightsPlaysTheSameAsItDid) {
  test::FixtureContent content;
  nlohmann::json stage =
      nlohmann::json::parse(std::ifstream(std::filesystem::path(MAMORI_SOURCE_DIR) / "content/stages/Stage_10.json"));
  stage["name"] = "Stage_01";
  stage["m_cost"] = 100000;
  stage["m_unlockStageName"] = "";
  stage.erase("m_secretStage");
  std::ofstream(content.dir() / "stages" / "Stage_01.json") << stage.dump();
  test::ScopedEnv env("MAMORI_CONTENT_DIR", content.dir().string());
  const GreedyRun run = PlayGreedy("Stage_01");
  ASSERT_TRUE(run.cleared);
  for (eFriendID id : kAllFriendIDs) {
    SCOPED_TRACE(FriendIDName(id));
    const size_t i = FriendIndex(id);
    EXPECT_EQ(run.placed[i], 5);
    EXPECT_GT(run.enhanced[i], 1) << "enhanced";
    EXPECT_TRUE(run.fired[i]) << "its skill fired";
  }
  // Pinned: a change to friends, skills, their shots or float code that moves
  // a battle shows here.
  EXPECT_EQ(run.hash, "cafbb98612813682");
}

}  // namespace
}  // namespace mamori

/*
 * Plays Stage_01 with the greedy bot, seed after seed, until a run shows the bean bonus offer, and
 * checks that the run still ends in a clear with only the earned beans saved. Each frame keeps one
 * order: Feed, the engine's tick, then After, which reports the event.
 */
#include <gtest/gtest.h>

#include "app/StagePlayer.h"
#include "content/Content.h"
#include "content/MameBonusScreen.h"
#include "economy/mbMameBonus.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/services/PersistentData.h"
#include "progress/StoreBinding.h"
#include "progress/save.h"
#include "tests/support/TempFolder.h"

namespace mamori {
namespace {

// After an S clear the bean bonus offer may stand over the clear panel; the
// bot declines it with its button, as a person would, then goes on.
TEST(StagePlayerBonusTest, TheBotDeclinesTheBeanBonusOfferAndGoesOn) {
  bool offered = false;
  // Whether the offer comes depends on the seed; each seed tried must end in a clear, offered or
  // not.
  for (uint64_t seed = 1; seed <= 4 && !offered; ++seed) {
    SCOPED_TRACE(seed);
    AudioSystem::SilentScope silent;
    test::TempFolder folder;
    Engine engine(EngineConfig{.seed = seed, .logEcho = false});
    StoreBinding binding(folder.path() / "PlayerPrefs.txt", &engine.log(), &engine.clock());
    engine.Service<PersistentData>().SetPath(folder.path());
    RegisterContent(engine);
    engine.scenes().LoadNow("00_Title");
    StagePlayer player(engine, "Stage_01", "greedy", 600);
    StagePlayer::Event event = StagePlayer::Event::None;
    // At most 24000 frames, 400 seconds of game time, so a bot stuck at the offer fails the Done
    // check instead of hanging.
    for (int frame = 0; frame < 60 * 400 && event != StagePlayer::Event::Done; ++frame) {
      player.Feed();
      engine.Tick(1.0 / 60);
      event = player.After();
      ASSERT_NE(event, StagePlayer::Event::Failed) << player.failure();
      offered = offered || engine.world().Find(kMameBonusCloseButton) != nullptr;
    }
    ASSERT_EQ(event, StagePlayer::Event::Done);
    ASSERT_EQ(player.result().result, "clear");
    EXPECT_EQ(save::Load_MameNum(), player.result().beans) << "declined: no bonus beans";
    // Objects go while the store binding and the engine still exist.
    engine.world().DestroyAll();
  }
  EXPECT_TRUE(offered) << "no seed drew the offer";
}

}  // namespace
}  // namespace mamori

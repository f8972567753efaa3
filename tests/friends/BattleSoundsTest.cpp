// What a player hears in a battle: every event they cause or suffer starts
// its effect, on the effects' volume control.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "battle/mbEnemyBehaviour.h"
#include "battle/mbInGameManager.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "presentation/EffectSounds.h"
#include "presentation/SoundObjects.h"
#include "tests/friends/FriendScreenWorld.h"

namespace mamori {
namespace {

// `heard` only grows, and only when Listen is called: a sound that starts and ends between two
// calls is missed, and one heard earlier still counts later. Tests that need a fresh start clear
// it.
struct BattleSoundsTest : test::FriendScreenWorld {
  std::set<std::string> heard;
  // The effects sounding now, by clip.
  void Listen() {
    for (GameObject* go : engine.world().AllObjects()) {
      if (go->name() != kSEObjectName) continue;
      auto* source = go->GetComponent<AudioSource>();
      ASSERT_NE(source->clip, nullptr);
      EXPECT_EQ(source->group, AudioGroup::Effects);
      if (source->isPlaying()) heard.insert(source->clip->path());
    }
  }
  // Compares only the end of the path, so leading folders do not matter. The size test must come
  // first, because the unsigned subtraction would wrap for a path shorter than the clip.
  bool Heard(const std::string& clip) {
    for (const std::string& path : heard)
      if (path.size() >= clip.size() && path.compare(path.size() - clip.size(), clip.size(), clip) == 0) return true;
    return false;
  }
};

TEST_F(BattleSoundsTest, PlacingAFriendThroughTheScreenClicksEachButtonAndSetsItDown) {
  ASSERT_NO_FATAL_FAILURE(StartScreen());
  // Shows that the button clip has not sounded yet, so the later hit must come from placing the
  // friend.
  Listen();
  EXPECT_FALSE(Heard(sfx::kButton));
  ASSERT_NO_FATAL_FAILURE(PlaceThroughScreen(eFriendID::Friend002, {-4, -3}));
  Listen();
  EXPECT_TRUE(Heard(sfx::kButton));
  EXPECT_TRUE(Heard(sfx::kPlace));
}

TEST_F(BattleSoundsTest, AShotItsHitAndTheKillAreHeardAsTheFriendsOwn) {
  ASSERT_NO_FATAL_FAILURE(StartBattle());
  for (eFriendID id : {eFriendID::Friend003, eFriendID::Friend006}) {
    SCOPED_TRACE(std::string(FriendIDName(id)));
    heard.clear();
    ParamFriend p = Kind(60, 6, 0.5f);
    p.m_id = id;
    GameObject* friendObject = PlaceFriend(MakeKind(p), {0, 0});
    mbEnemyBehaviour* enemy = PlaceEnemy("Test/Still", {1, 0});
    ASSERT_NE(enemy, nullptr);
    Ref<GameObject> target = &enemy->gameObject();
    // Listens at every check, not just once at the end, to catch the short shot and hit sounds.
    // The run ends when the Ref turns empty, once the enemy's object is gone.
    ASSERT_TRUE(RunUntil([&] {
      Listen();
      return !target;
    }, 10));
    // Clips are numbered from the id's value plus one. The check for a foreign shot takes 6 when
    // this number is 3, and 3 otherwise.
    const int n = static_cast<int>(id) + 1;
    EXPECT_TRUE(Heard(sfx::ShotClip(n)));
    EXPECT_TRUE(Heard(sfx::HitClip(n)));
    EXPECT_FALSE(Heard(sfx::ShotClip(n == 3 ? 6 : 3))) << "another friend's shot";
    EXPECT_TRUE(Heard(sfx::kEnemyDie));
    engine.Destroy(friendObject);
    Seconds(0.5);  // its last sounds end
  }
}

TEST_F(BattleSoundsTest, ALostLifeAndTheClearAreHeard) {
  ASSERT_NO_FATAL_FAILURE(StartBattle());
  manager()->DecrementLife();
  Listen();
  EXPECT_TRUE(Heard(sfx::kLifeLost));
  // Must come before Clear(): it proves that the lost life did not itself start the clear sound.
  EXPECT_FALSE(Heard(sfx::kClear));
  manager()->Clear();
  Listen();
  EXPECT_TRUE(Heard(sfx::kClear));
}

}  // namespace
}  // namespace mamori

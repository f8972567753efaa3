/*
 * Places friends and enemies in a battle and checks how a friend searches, aims, shoots and shows
 * it. A timer in game time starts each search, which picks the nearest live enemy in range and
 * takes its hit points in the same frame. Until the next search the friend keeps that target and
 * goes on turning to it. The tests see a shot as a loss of enemy hit points, and measure its time
 * from the moment the friend was placed.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "platform/render/Animator.h"
#include "tests/friends/FriendWorld.h"

namespace mamori {
namespace {
using namespace mamori::test;

struct FriendBehaviourTest : FriendWorld {
  // A friend whose shots start at its own position, so distances are plain.
  GameObject* PlaceAtOrigin(const std::shared_ptr<const ParamFriend>& kind, glm::vec2 at = {0, 0}) {
    GameObject* f = PlaceFriend(kind, at);
    Behaviour(f)->m_shotObj->transform().SetLocalPosition(glm::vec3(0));
    return f;
  }
  // Frames until the enemy loses hit points (or is gone, killed); false if
  // neither happens within `limit` seconds.
  bool UntilHit(mbEnemyBehaviour* enemy, double limit = 5) {
    const float hp = enemy->m_hp;
    // Turns empty when the enemy is destroyed, so a killing shot ends the wait without a read
    // through the raw pointer.
    Ref<mbEnemyBehaviour> alive = enemy;
    return RunUntil([&] { return !alive || alive->m_hp < hp; }, limit);
  }
  static glm::vec3 Forward(GameObject* go) { return go->transform().forward(); }
  static glm::vec3 Towards(const glm::vec3& from, const glm::vec3& to) {
    glm::vec3 d = to - from;
    // Drops the height so that only directions along the ground are compared. The two points must
    // differ in x or z, as a zero vector cannot be normalized.
    d.y = 0;
    return glm::normalize(d);
  }
};

TEST_F(FriendBehaviourTest, TheFirstSearchComesOneIntervalAfterTheFirstFrameAndEveryIntervalAfter) {
  ASSERT_NO_FATAL_FAILURE(StartBattle());
  // The kind's numbers are damage, radius and interval: 1 hit point, 3 units and 0.5 s.
  GameObject* f = PlaceAtOrigin(MakeKind(Kind(1, 3, 0.5f)));
  mbEnemyBehaviour* enemy = PlaceEnemy("Test/Still250", {2, 0});
  const double placed = Now();
  for (int shot = 1; shot <= 3; ++shot) {
    ASSERT_TRUE(UntilHit(enemy));
    // Half a step of tolerance pins each shot to one frame, at 0.5, 1.0 and 1.5 s, so the timer
    // may not drift from shot to shot.
    EXPECT_NEAR(Now() - placed, 0.5 * shot, kStep * 0.5) << "shot " << shot;
    EXPECT_EQ(enemy->m_hp, 250 - shot);
  }
  EXPECT_EQ(Behaviour(f)->m_nearTgtEnemy.Get(), &enemy->gameObject());
}

TEST_F(FriendBehaviourTest, TheIntervalIsGameTimeStoppedByPauseAndHalvedAtDoubleSpeed) {
  ASSERT_NO_FATAL_FAILURE(StartBattle());
  PlaceAtOrigin(MakeKind(Kind(1, 3, 1)));
  mbEnemyBehaviour* enemy = PlaceEnemy("Test/Still250", {2, 0});
  engine.time().SetTimeScale(0);
  for (int i = 0; i < 64 * 3; ++i) Frame();
  EXPECT_EQ(enemy->m_hp, 250) << "paused: no search";
  engine.time().SetTimeScale(2);
  // Measured in real time, because game time runs twice as fast here and would show a full second.
  const double real = RealNow();
  ASSERT_TRUE(UntilHit(enemy));
  EXPECT_NEAR(RealNow() - real, 0.5, kStep) << "one game second at double speed";
}

TEST_F(FriendBehaviourTest, TheNewFriendPuffsSmokeAndShowsItsPictureHalfASecondLater) {
  ASSERT_NO_FATAL_FAILURE(StartBattle());
  // Counted beforehand, since only the one puff added by this friend matters.
  const size_t smokeBefore = Named("03_Smoke(Clone)").size();
  GameObject* f = PlaceFriend(MakeKind(Kind(1, 3, 1)), {2, 1});
  const double placed = Now();
  Frame();
  ASSERT_EQ(Named("03_Smoke(Clone)").size(), smokeBefore + 1);
  // The friend stands at x 2, z 1, and its smoke lies 0.01 above the ground there.
  const glm::vec3 smoke = Named("03_Smoke(Clone)").back()->transform().position();
  EXPECT_LT(glm::distance(smoke, glm::vec3(2, 0.01f, 1)), 1e-5f);
  SpriteRenderer* picture = Behaviour(f)->m_spriteR.Get();
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->gameObject().name(), "Sprite");
  ASSERT_TRUE(RunUntil([&] { return picture->enabled(); }, 1));
  EXPECT_NEAR(Now() - placed, 0.5, kStep);
}

struct EnemyAt {
  const char* kind;
  glm::vec2 at;
};
struct SearchCase {
  const char* what;
  std::vector<EnemyAt> enemies;
  int target;                  // index into enemies; -1 for none
  bool radiusToFirst = false;  // the radius set to exactly the first enemy's distance
};

TEST_F(FriendBehaviourTest, TheSearchTakesTheNearestEnemyInRange) {
  // The radius is 3. In the diagonal case each axis is within 3 but the distance is sqrt(2.5² +
  // 2²), about 3.2, so a test by axis would wrongly hit.
  const SearchCase cases[] = {
      {"one in range", {{"Test/Still250", {2, 0}}}, 0},
      {"the nearer, not the first", {{"Test/Still250", {2.5f, 0}}, {"Test/Still250", {0, -1.5f}}}, 1},
      {"out of range", {{"Test/Still250", {3.2f, 0}}}, -1},
      {"diagonally out of range", {{"Test/Still250", {2.5f, 2.0f}}}, -1},
      {"exactly at the radius", {{"Test/Still250", {2.2f, 1.3f}}}, 0, true},
      {"equal distances: the first", {{"Test/Still250", {-1.5f, 0}}, {"Test/Still250", {1.5f, 0}}}, 0},
  };
  int n = 0;
  for (const SearchCase& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_NO_FATAL_FAILURE(StartBattle("Stage_Search" + std::to_string(n++)));
    GameObject* f = PlaceAtOrigin(MakeKind(Kind(1, 3, 0.25f)));
    std::vector<mbEnemyBehaviour*> enemies;
    for (const EnemyAt& e : c.enemies) enemies.push_back(PlaceEnemy(e.kind, e.at));
    // Lets the enemies settle on the navigation mesh, so the distance taken next is the one the
    // search will see.
    Frame();
    // Sets the radius to that very distance before the first search is due, which shows that the
    // limit itself counts as in range.
    if (c.radiusToFirst) Info(f)->AtkRadius(glm::distance(enemies[0]->transform().position(), ShotPosition(f)));
    // Together with the frame above this passes the first search at 0.25 s but not the second at
    // 0.5 s, so a target loses exactly one hit point.
    Seconds(0.25);
    GameObject* target = Behaviour(f)->m_nearTgtEnemy.Get();
    for (size_t i = 0; i < enemies.size(); ++i) {
      const bool shot = static_cast<int>(i) == c.target;
      EXPECT_EQ(enemies[i]->m_hp, shot ? 249 : 250) << i;
      if (shot) {
        EXPECT_EQ(target, &enemies[i]->gameObject());
      }
    }
    if (c.target < 0) {
      EXPECT_EQ(target, nullptr);
    }
  }
}

TEST_F(FriendBehaviourTest, AnEmptySearchStillRestartsTheTimer) {
  ASSERT_NO_FATAL_FAILURE(StartBattle());
  PlaceAtOrigin(MakeKind(Kind(1, 3, 1)));
  const double placed = Now();
  Seconds(1.0);  // the first search, with nobody in range
  Frame();
  // Stands in range right after the empty search. A timer that had not restarted would let the
  // friend shoot almost at once, not at 2.0 s.
  mbEnemyBehaviour* late = PlaceEnemy("Test/Still250", {1, 0});
  ASSERT_TRUE(UntilHit(late));
  EXPECT_NEAR(Now() - placed, 2.0, kStep * 0.5) << "a full interval after the empty search";
}

TEST_F(FriendBehaviourTest, ATargetLeavingRangeIsStillFacedButTheNextShotGoesToTheNearestInRange) {
  ASSERT_NO_FATAL_FAILURE(StartBattle());
  GameObject* f = PlaceFriend(MakeKind(Kind(1, 3, 1)), {0, 0});
  mbEnemyBehaviour* leaving = PlaceEnemy("Test/Still250", {2, 0});
  ASSERT_TRUE(UntilHit(leaving));
  // About 4.7 units away, against a radius of 3.
  ASSERT_NO_FATAL_FAILURE(MoveEnemy(leaving, {-4, 2.5f}));  // out of range
  mbEnemyBehaviour* staying = PlaceEnemy("Test/Still250", {0, -2});
  // Time enough to turn, with the next search still most of a second away.
  Seconds(0.25);
  GameObject* shotObj = Behaviour(f)->m_shotObj.Get();
  const glm::vec3 toLeaving = Towards(shotObj->transform().position(), leaving->transform().position());
  // Allows an error of about 2.6 degrees.
  EXPECT_GT(glm::dot(Forward(shotObj), toLeaving), 0.999f) << "the shot object keeps facing its target";
  EXPECT_EQ(Behaviour(f)->m_nearTgtEnemy.Get(), &leaving->gameObject()) << "not re-tested between searches";
  ASSERT_TRUE(UntilHit(staying, 1));
  // Still 249, so the old target took only the first shot.
  EXPECT_EQ(leaving->m_hp, 249);
  EXPECT_EQ(Behaviour(f)->m_nearTgtEnemy.Get(), &staying->gameObject());
}

TEST_F(FriendBehaviourTest, ATargetDyingBetweenShotsStopsTheTurningAndTheNextShotFindsAnother) {
  ASSERT_NO_FATAL_FAILURE(StartBattle());
  GameObject* f = PlaceFriend(MakeKind(Kind(1, 3, 1)), {0, 0});
  mbEnemyBehaviour* first = PlaceEnemy("Test/Still250", {2, 1});
  ASSERT_TRUE(UntilHit(first));
  GameObject* shotObj = Behaviour(f)->m_shotObj.Get();
  const glm::quat facing = shotObj->transform().rotation();
  Ref<GameObject> gone = &first->gameObject();
  first->DecrementHP(1000);  // killed by someone else
  // The dead enemy's object is gone once this frame has ended.
  Frame();
  EXPECT_FALSE(gone.Get());
  // Placed on the opposite side, so turning to it before the next search would change the rotation
  // compared below.
  mbEnemyBehaviour* next = PlaceEnemy("Test/Still250", {-2, -1});
  Seconds(0.25);
  EXPECT_EQ(shotObj->transform().rotation(), facing) << "keeps its last direction";
  ASSERT_TRUE(UntilHit(next, 1));
  EXPECT_EQ(Behaviour(f)->m_nearTgtEnemy.Get(), &next->gameObject());
}

// Two friends search in one frame; the first kills the enemy both would
// pick. It is found by tag until the frame ends, but the second friend must
// shoot the other enemy.
TEST_F(FriendBehaviourTest, AnEnemyThatDiedThisFrameIsPassedOver) {
  ASSERT_NO_FATAL_FAILURE(StartBattle());
  // Deals 100, which is all the hit points of Test/Still, so one shot kills.
  GameObject* killer = PlaceAtOrigin(MakeKind(Kind(100, 3, 1)), {0, 0});
  GameObject* second = PlaceAtOrigin(MakeKind(Kind(10, 3, 1)), {0.5f, 0});
  // The nearest for both friends: about 1.6 from the first and 1.5 from the second, while the
  // other enemy is about 2.7 and 2.2 away.
  mbEnemyBehaviour* doomed = PlaceEnemy("Test/Still", {0.5f, 1.5f});
  mbEnemyBehaviour* other = PlaceEnemy("Test/Still250", {2.5f, -1});
  Ref<GameObject> doomedObject = &doomed->gameObject();
  const double placed = Now();
  // Both search in the frame that kills it; it is gone when that frame ends.
  ASSERT_TRUE(RunUntil([&] { return !doomedObject.Get(); }, 2));
  EXPECT_NEAR(Now() - placed, 1.0, kStep * 0.5);
  // 250 - 10, so the second friend's shot was not spent on the dead enemy.
  EXPECT_EQ(other->m_hp, 240) << "the second friend shot the live enemy in the same frame";
  EXPECT_EQ(Behaviour(second)->m_nearTgtEnemy.Get(), &other->gameObject());
  EXPECT_EQ(Behaviour(killer)->m_nearTgtEnemy.Get(), nullptr) << "its target died";
}

TEST_F(FriendBehaviourTest, AShotFlipsThePictureTowardTheTargetAndPlaysTheAttack) {
  struct Case {
    glm::vec2 enemy;
    bool flipped;
  };
  // The side in x decides: a target to the right flips the picture, even the last one, which lies
  // mostly along z.
  const Case cases[] = {{{2, 0.5f}, true}, {{-2, 0.5f}, false}, {{0.5f, -2}, true}};
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(n);
    ASSERT_NO_FATAL_FAILURE(StartBattle("Stage_Flip" + std::to_string(n++)));
    // No effects, no thrown shot, no beam: still the flip, the attack and the damage.
    GameObject* f = PlaceFriend(MakeKind(Kind(5, 3, 1)), {0, 0});
    mbEnemyBehaviour* enemy = PlaceEnemy("Test/Still", c.enemy);
    ASSERT_TRUE(UntilHit(enemy));
    Animator* animator = Behaviour(f)->m_aniCon.Get();
    ASSERT_NE(animator, nullptr);
    EXPECT_EQ(enemy->m_hp, 95);
    EXPECT_EQ(Behaviour(f)->m_spriteR->flipX, c.flipped);
    EXPECT_EQ(animator->currentState(), "Attack");
    // The wait ends in the frame of the shot, so the attack can have advanced by one picture at
    // most.
    EXPECT_LE(animator->frameIndex(), 1) << "from the start";
    // Shorter than the interval of 1 s, so no second shot restarts the attack before its end is
    // checked.
    Seconds(0.5);
    EXPECT_TRUE(animator->finished());
    EXPECT_EQ(Behaviour(f)->m_spriteR->sprite.size, glm::vec2(1)) << "back to the standing picture";
  }
}

TEST_F(FriendBehaviourTest, AThrownShotFliesToWhereTheTargetStoodAtTwentyUnitsASecond) {
  ASSERT_NO_FATAL_FAILURE(StartBattle());
  // Deals 50 to an enemy with 40 hit points, so the target is gone while the shot is still in the
  // air.
  ParamFriend p = Kind(50, 5, 1);
  p.m_trajectory = "Trajectory/Yarn";
  GameObject* f = PlaceFriend(MakeKind(p), {-2, 0});
  // Killed by the shot itself: the shot still flies, to where it stood.
  mbEnemyBehaviour* enemy = PlaceEnemy("Test/Still40", {2, 0});
  Frame();  // the enemy stands on the navigation mesh from its first frame
  const glm::vec3 from = f->transform().position();
  const glm::vec3 to = enemy->transform().position();

  // 0.05 s for each unit is 20 units a second; the 4 units between them take 0.2 s.
  const float flight = glm::distance(from, to) * 0.05f;  // 0.2 s
  Ref<GameObject> target = &enemy->gameObject();
  ASSERT_TRUE(UntilHit(enemy));
  const double shotAt = Now();
  EXPECT_FALSE(target.Get()) << "killed at once";
  std::vector<GameObject*> shots = Named("Yarn(Clone)");
  ASSERT_EQ(shots.size(), 1u);
  // The shot removes itself later, and this reference shows when.
  Ref<GameObject> shot = shots[0];
  EXPECT_GT(glm::dot(Forward(shot.Get()), Towards(from, to)), 0.999f);
  // The small margin keeps rounding in the summed frame times from adding a round after the
  // arrival.
  while (Now() - shotAt < flight - 1e-6) {
    const float t = static_cast<float>((Now() - shotAt) / flight);
    // The path is a straight line at even speed: after 0.1 s the shot is halfway, at x 0.
    EXPECT_LT(glm::distance(shot->transform().position(), from + (to - from) * t), 1e-3f) << Now() - shotAt;
    Frame();
  }
  ASSERT_TRUE(shot.Get());
  EXPECT_LT(glm::distance(shot->transform().position(), to), 1e-4f);
  ASSERT_TRUE(RunUntil([&] { return !shot.Get(); }, 1));
  // The shot stays for 0.01 s after it arrives and is then removed.
  EXPECT_NEAR(Now() - shotAt, flight + 0.01, kStep);
}

TEST_F(FriendBehaviourTest, ABeamFacesTheTargetAndGoesAfterItsLifetime) {
  ASSERT_NO_FATAL_FAILURE(StartBattle());
  ParamFriend p = Kind(1, 4, 1);
  p.m_trajectoryRazer = "Trajectory/WaterBeam";
  // Shorter than the interval of 1 s, so the first beam is gone before another is made.
  p.m_trajectoryRazerDestroyTime = 0.3f;
  GameObject* f = PlaceFriend(MakeKind(p), {0, 0});
  mbEnemyBehaviour* enemy = PlaceEnemy("Test/Still250", {-2, 2});
  ASSERT_TRUE(UntilHit(enemy));
  const double shotAt = Now();
  std::vector<GameObject*> beams = Named("WaterBeam(Clone)");
  ASSERT_EQ(beams.size(), 1u);
  Ref<GameObject> beam = beams[0];
  // Unlike a thrown shot, the beam stays at the friend and only points to the target.
  EXPECT_LT(glm::distance(beam->transform().position(), f->transform().position()), 1e-5f);
  EXPECT_GT(glm::dot(Forward(beam.Get()), Towards(f->transform().position(), enemy->transform().position())), 0.999f);
  ASSERT_TRUE(RunUntil([&] { return !beam.Get(); }, 1));
  EXPECT_NEAR(Now() - shotAt, 0.3, kStep);
}

TEST_F(FriendBehaviourTest, EachShotMakesOneHitEffectPickedAtRandomAtTheTarget) {
  ASSERT_NO_FATAL_FAILURE(StartBattle());
  // Slower than an effect lasts, so that the last shot's effect is gone by the next.
  ParamFriend p = Kind(1, 3, 0.75f);
  p.m_effects = {"Effects/Hit_Star", "Effects/Hit_Pop"};
  PlaceFriend(MakeKind(p), {0, 0});
  mbEnemyBehaviour* enemy = PlaceEnemy("Test/Still250", {1.5f, 1});
  int stars = 0, pops = 0;
  for (int shot = 0; shot < 24; ++shot) {
    ASSERT_TRUE(UntilHit(enemy));
    const std::vector<GameObject*> star = Named("Hit_Star(Clone)"), pop = Named("Hit_Pop(Clone)");
    ASSERT_EQ(star.size() + pop.size(), 1u) << "one per shot";
    GameObject* made = star.empty() ? pop[0] : star[0];
    (star.empty() ? pops : stars) += 1;
    EXPECT_LT(glm::distance(made->transform().position(), enemy->transform().position()), 1e-5f);
    // Leaves 0.05 s before the next shot, so whatever is found after the next hit belongs to that
    // hit alone.
    Seconds(0.7);
    EXPECT_TRUE(Named("Hit_Star(Clone)").empty() && Named("Hit_Pop(Clone)").empty()) << "they remove themselves";
  }
  // An even choice gives about 12 of each in 24 shots. Asking for at least 4 leaves room for
  // chance but fails if one effect is nearly always taken.
  EXPECT_GT(stars, 3);
  EXPECT_GT(pops, 3);
}

}  // namespace
}  // namespace mamori

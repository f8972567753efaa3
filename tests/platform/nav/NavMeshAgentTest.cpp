/*
 * Runs whole engine frames on small test fields and checks how navigation agents walk, keep apart,
 * stop and react to changes. Battle sets the navigation mode, builds the mesh, spawns agents with
 * a destination and advances the engine; nothing walks until Frames is called. The checks then
 * read transforms and agent state, with Ground, Clearance and InObstacle turning positions into
 * distances or hits on the ground plane. RunWaves and Arrival drive longer runs and return what
 * happened, so that runs can be compared with each other. The last test sets up its engine by
 * hand, because its mesh must fail to build.
 */
#include "platform/nav/NavMeshAgent.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/core/Engine.h"
#include "platform/core/Ref.h"
#include "platform/nav/NavMeshSurface.h"
#include "platform/nav/Navigation.h"
#include "tests/platform/nav/NavField.h"

namespace mamori {

// Short names in test listings.
void PrintTo(NavMode mode, std::ostream* os) { *os << static_cast<int>(mode); }

namespace {

using navtest::kEntries;
using navtest::kGoal;

// The fixed seed gives each Battle the same random sequence, so two runs that make the same calls
// can be compared position by position.
struct Battle {
  Engine engine{EngineConfig{.seed = 7, .logEcho = false}};
  NavMeshDef def = navtest::Field();
  NavMeshSurface* surface = nullptr;

  // The field given here replaces def's default initialiser. It is kept after the build because
  // tests measure positions against its obstacles. A failed build is reported as a test failure
  // but does not stop the constructor.
  explicit Battle(NavMode mode = NavMode::Field, NavMeshDef field = navtest::Field()) : def(std::move(field)) {
    engine.Service<Navigation>().SetMode(mode);
    surface = engine.world().Create("NavMesh")->AddComponent<NavMeshSurface>();
    EXPECT_TRUE(surface->Build(def)) << surface->error();
  }
  // The position is set before the agent component is added, and the destination last. The result
  // of SetDestination is dropped, so a test about refusal has to look at hasPath or the log.
  NavMeshAgent* Spawn(glm::vec3 at, glm::vec3 to, AgentDef agentDef = {.speed = 2, .updateRotation = false}) {
    GameObject* go = engine.world().Create("enemy");
    go->transform().SetPosition(at);
    NavMeshAgent* agent = go->AddComponent<NavMeshAgent>(agentDef);
    agent->SetDestination(to);
    return agent;
  }
  // Each tick is 1/60 s before the time scale, so Frames(60) is one second of game time at scale
  // 1.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Tick(1.0 / 60);
  }
};

// Drops the height: world z becomes the y of the result, as in the field's 2D polygons.
glm::vec2 Ground(const NavMeshAgent* a) {
  glm::vec3 p = a->transform().position();
  return {p.x, p.z};
}

// Test names may hold only letters, digits and underscores and must differ within a suite, so each
// mode gets its own plain word.
std::string ModeName(const ::testing::TestParamInfo<NavMode>& info) {
  switch (info.param) {
    case NavMode::Field: return "field";
    case NavMode::CrowdAvoidance: return "crowd_avoidance";
    case NavMode::CrowdSeparation: return "crowd_separation";
  }
  // Reached only by a value outside the enumerators; leaving out a default case lets compilers
  // warn when a mode is added.
  return "unknown";
}

class AgentModes : public ::testing::TestWithParam<NavMode> {};

// The straight way is 8 long but crosses the wall, which covers x -0.75 to 0.75 and z -3.5 to 3.5.
// Going round one end takes about 12, or some 6 s at speed 2, so the 12 s loop leaves time to
// arrive and settle.
TEST_P(AgentModes, ReachesItsDestinationAroundTheWallAndStops) {
  Battle b(GetParam());
  NavMeshAgent* a = b.Spawn({-4, 0, 0}, {4, 0, 0});
  b.Frames(1);
  EXPECT_TRUE(a->hasPath());
  EXPECT_GT(a->remainingDistance(), 8.5f) << "the way goes round the wall";
  bool touchedWall = false;
  for (int f = 0; f < 60 * 12; ++f) {
    b.Frames(1);
    // The margin is smaller than the 0.5 the mesh keeps clear, so slight corner cutting passes
    // while walking along the wall's face too closely does not.
    touchedWall |= navtest::InObstacle(b.def, a->transform().position(), 0.3f);
  }
  EXPECT_FALSE(touchedWall);
  EXPECT_NEAR(glm::distance(a->transform().position(), glm::vec3(4, 0, 0)), 0, 0.1f);
  EXPECT_LT(glm::length(a->velocity()), 0.05f);
  EXPECT_LT(a->remainingDistance(), 0.1f);
  // Half a second more would show a slow drift or a jitter that the single velocity reading above
  // could miss.
  glm::vec3 rest = a->transform().position();
  b.Frames(30);
  EXPECT_LT(glm::distance(rest, a->transform().position()), 1e-3f) << "it stays where it stopped";
}

INSTANTIATE_TEST_SUITE_P(Modes, AgentModes,
                         ::testing::Values(NavMode::Field, NavMode::CrowdAvoidance, NavMode::CrowdSeparation),
                         ModeName);

struct ScaleCase {
  float timeScale;
  float progressRatio;  // to the progress at scale 1
};

// GoogleTest finds this by argument type, so it must live in the same namespace as ScaleCase; it
// keeps raw bytes out of the test listing.
void PrintTo(const ScaleCase& c, std::ostream* os) { *os << c.timeScale; }

class GameTime : public ::testing::TestWithParam<ScaleCase> {};

// Measured once the agent walks at full speed, from the frame the scale changes.
TEST_P(GameTime, ProgressFollowsTheTimeScale) {
  // Every call starts a new Battle, so the baseline and the scaled run differ only in the scale.
  // The way is 10 long: at scale 2 the agent covers about 1 in the first half second and 4 in the
  // measured one, so it is still far from braking at its destination.
  auto progress = [](float scale) {
    Battle b;
    NavMeshAgent* a = b.Spawn({-9, 0, -5}, {-9, 0, 5});
    b.Frames(30);
    glm::vec3 from = a->transform().position();
    b.engine.time().SetTimeScale(scale);
    b.Frames(60);
    return glm::distance(a->transform().position(), from);
  };
  float base = progress(1);
  // The expected values below are multiples of base, so a wrong base ends the test here instead of
  // shifting them all.
  ASSERT_NEAR(base, 2.0f, 0.01f) << "speed 2 for a second";
  EXPECT_NEAR(progress(GetParam().timeScale), base * GetParam().progressRatio, 0.01f);
}

// Named by index because a scale such as 0.5 has a dot in its text, which a test name may not
// contain.
INSTANTIATE_TEST_SUITE_P(Scales, GameTime,
                         ::testing::Values(ScaleCase{0, 0}, ScaleCase{0.5f, 0.5f}, ScaleCase{2, 2}),
                         [](const auto& info) { return "scale_" + std::to_string(info.index); });

// The two swap places on one line, so neither can arrive without giving way. The 7.5 between them
// takes just under 4 s at speed 2; the rest of the 8 s is for the detour and for settling.
TEST(NavMeshAgent, TwoWalkingIntoEachOtherPassAndKeepApart) {
  Battle b;
  NavMeshAgent* left = b.Spawn({-9, 0, -4}, {-1.5f, 0, -4});
  NavMeshAgent* right = b.Spawn({-1.5f, 0, -4}, {-9, 0, -4});
  float closest = 1e9f;
  for (int f = 0; f < 60 * 8; ++f) {
    b.Frames(1);
    closest = std::min(closest, glm::distance(Ground(left), Ground(right)));
  }
  // Bodies touch at 1.0, so this allows a brief overlap of up to 0.15.
  EXPECT_GT(closest, 0.85f) << "radii 0.5 + 0.5";
  EXPECT_LT(glm::distance(Ground(left), glm::vec2(-1.5f, -4)), 0.1f);
  EXPECT_LT(glm::distance(Ground(right), glm::vec2(-9, -4)), 0.1f);
}

NavMeshDef Open(glm::vec2 min, glm::vec2 max) {
  NavMeshDef def;
  def.source = "open field";
  def.walkable.push_back(NavPolygon::Rect(min, max));
  return def;
}

// Seconds until the agent comes within 1 of `goal`, as an enemy's goal check; -1 if not in `limit`.
float Arrival(Battle& b, NavMeshAgent* a, glm::vec3 goal, float limit) {
  // Frames count from 1, so an arrival during the 60th frame gives 1.0 s. The battle stays
  // advanced by the frames used.
  for (int f = 1; f <= static_cast<int>(limit * 60); ++f) {
    b.Frames(1);
    if (glm::distance(a->transform().position(), goal) < 1.0f) return f / 60.0f;
  }
  return -1;
}

struct PassCase {
  const char* name;
  float across;  // the fast one's start beside the slow one's line
};

void PrintTo(const PassCase& c, std::ostream* os) { *os << c.name; }

class Overtaking : public ::testing::TestWithParam<PassCase> {};

// A crow (2.2) behind an ogre (0.8) on open ground walks past it at about
// its own pace, and the ogre keeps its own.
TEST_P(Overtaking, AFastAgentPassesASlowOneAheadWhereThereIsRoom) {
  // The slow agent starts 1.5 ahead of the fast one. Each first walks alone on an equal field, and
  // those times are the measure for the shared run: about 17 / 2.2 = 7.7 s for the fast one and
  // 15.5 / 0.8 = 19.4 s for the slow one.
  const glm::vec3 goal(9, 0, 0);
  const glm::vec3 slowAt(-7.5f, 0, 0), fastAt(-9, 0, GetParam().across);
  auto alone = [&](glm::vec3 at, float speed) {
    Battle b(NavMode::Field, Open({-10, -3}, {10, 3}));
    return Arrival(b, b.Spawn(at, goal, {.speed = speed, .updateRotation = false}), goal, 40);
  };
  const float fastAlone = alone(fastAt, 2.2f), slowAlone = alone(slowAt, 0.8f);
  // Arrival gives -1 when the limit runs out, which would make the comparisons below meaningless.
  ASSERT_GT(fastAlone, 0);
  ASSERT_GT(slowAlone, 0);

  Battle b(NavMode::Field, Open({-10, -3}, {10, 3}));
  NavMeshAgent* slow = b.Spawn(slowAt, goal, {.speed = 0.8f, .updateRotation = false});
  NavMeshAgent* fast = b.Spawn(fastAt, goal, {.speed = 2.2f, .updateRotation = false});
  float fastTime = -1, slowTime = -1, closest = 1e9f;
  // Ends when the slow one arrives, so the closest distance covers the approach and the passing
  // but not the crowding at the goal afterwards. Each time is taken only once, on the first frame
  // within 1 of the goal.
  for (int f = 1; f <= 40 * 60 && slowTime < 0; ++f) {
    b.Frames(1);
    closest = std::min(closest, glm::distance(Ground(slow), Ground(fast)));
    if (fastTime < 0 && glm::distance(fast->transform().position(), goal) < 1.0f) fastTime = f / 60.0f;
    if (slowTime < 0 && glm::distance(slow->transform().position(), goal) < 1.0f) slowTime = f / 60.0f;
  }
  ASSERT_GT(fastTime, 0);
  EXPECT_LT(fastTime, fastAlone * 1.15f) << "alone " << fastAlone << " s";
  // Stuck behind, the fast one would arrive at nearly the slow one's time. This also fails if the
  // slow one never arrives, since its time is then still -1.
  EXPECT_LT(fastTime, slowTime * 0.5f) << "it got ahead";
  EXPECT_NEAR(slowTime, slowAlone, slowAlone * 0.05f);
  EXPECT_GT(closest, 0.8f) << "passed beside it, not through it";
}

INSTANTIATE_TEST_SUITE_P(Starts, Overtaking,
                         ::testing::Values(PassCase{"right_behind", 0}, PassCase{"a_little_left", 0.3f},
                                           PassCase{"a_little_right", -0.3f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(NavMeshAgent, WithNoRoomToPassTheFastOneFollows) {
  // Eroded by 0.5, the lane is 0.4 wide: two of radius 0.5 cannot be side by side.
  Battle b(NavMode::Field, Open({-10, -0.7f}, {10, 0.7f}));
  const glm::vec3 goal(9, 0, 0);
  NavMeshAgent* slow = b.Spawn({-7.5f, 0, 0}, goal, {.speed = 0.8f, .updateRotation = false});
  NavMeshAgent* fast = b.Spawn({-9, 0, 0}, goal, {.speed = 2.2f, .updateRotation = false});
  // In these 10 s the slow one walks about 8, from -7.5 to around 0.5, so the goal at 9 plays no
  // part. The fast one alone would cover 22, so it has to hold back for most of the run.
  for (int f = 0; f < 60 * 10; ++f) {
    b.Frames(1);
    ASSERT_LT(Ground(fast).x, Ground(slow).x) << "at frame " << f;
  }
  EXPECT_GT(glm::distance(Ground(fast), Ground(slow)), 0.8f);
}

// Distance from `p` to the nearest obstacle edge or field edge of `def`.
float Clearance(const NavMeshDef& def, glm::vec3 p) {
  // Projects the point onto each edge and clamps to the edge's ends. For an edge from (0, 0) to
  // (4, 0) and the point (1, 2), t is 4 / 16 = 0.25, the nearest point (1, 0) and the distance 2.
  // The result has no sign: a point inside an obstacle also gets a positive distance.
  const glm::vec2 q(p.x, p.z);
  float best = 1e9f;
  auto edges = [&](const NavPolygon& poly) {
    // j starts at the last point, so the closing edge is measured too. Neighbouring points must
    // differ, as the projection divides by the edge's squared length.
    for (size_t i = 0, j = poly.points.size() - 1; i < poly.points.size(); j = i++) {
      const glm::vec2 a = poly.points[j], e = poly.points[i] - a;
      const float t = glm::clamp(glm::dot(q - a, e) / glm::dot(e, e), 0.0f, 1.0f);
      best = std::min(best, glm::distance(q, a + e * t));
    }
  };
  for (const NavPolygon& o : def.obstacles) edges(o);
  for (const NavPolygon& w : def.walkable) edges(w);
  return best;
}

// Built with a clearance of 0.2: an agent of radius 0.6 keeps about 0.6 from
// the wall it walks round, one of 0.2 comes closer.
TEST(NavMeshAgent, TheRadiusSetsTheClearanceFromWalls) {
  NavMeshDef field = navtest::Field();
  // The mesh is cut for the smaller radius, so the extra clearance of the 0.6 agent has to come
  // from its own radius and not from the build.
  field.agentRadius = 0.2f;
  struct Case {
    // The closest it comes: the mesh's outline cuts corners by up to about 0.07.
    float radius, least, most;
  };
  for (Case c : {Case{0.6f, 0.5f, 0.75f}, Case{0.2f, 0.05f, 0.3f}}) {
    SCOPED_TRACE(c.radius);
    Battle b(NavMode::Field, field);
    NavMeshAgent* a = b.Spawn({-4, 0, 0}, {4, 0, 0}, {.speed = 2, .radius = c.radius, .updateRotation = false});
    float closest = 1e9f;
    for (int f = 0; f < 60 * 12; ++f) {
      b.Frames(1);
      closest = std::min(closest, Clearance(b.def, a->transform().position()));
    }
    // The two ranges do not overlap, so an agent walking with the other case's clearance fails.
    EXPECT_GE(closest, c.least);
    EXPECT_LE(closest, c.most);
    EXPECT_LT(glm::distance(Ground(a), glm::vec2(4, 0)), 0.1f) << "and still gets there";
  }
}

// Each one's destination is the spot it stands on, so no walk takes them apart; only their keeping
// apart can.
TEST(NavMeshAgent, AgentsOnTheSameSpotSpreadOut) {
  Battle b;
  std::vector<NavMeshAgent*> agents;
  for (int i = 0; i < 6; ++i) agents.push_back(b.Spawn({-6, 0, -3}, {-6, 0, -3}));
  b.Frames(120);
  for (size_t i = 0; i < agents.size(); ++i)
    for (size_t j = i + 1; j < agents.size(); ++j)
      EXPECT_GT(glm::distance(Ground(agents[i]), Ground(agents[j])), 0.8f) << i << " and " << j;
}

// Like the battle: enemies leave the four entry points in waves and are
// removed when they come within 1 of the goal.
struct Waves {
  int reached = 0;
  int spawned = 0;
  bool enteredObstacle = false;
  std::vector<float> trace;  // every position of every frame
};

// Every 20 frames one enemy starts at each entry until perEntry have left it; 15 per entry are out
// by frame 280. Each run has its own Battle, hence the same jitter each time.
Waves RunWaves(NavMode mode, int perEntry, int seconds) {
  Battle b(mode);
  Waves w;
  // Arrived enemies are destroyed while their entries stay in this list, so it holds Refs and not
  // raw pointers.
  std::vector<Ref<NavMeshAgent>> live;
  for (int f = 0; f < seconds * 60; ++f) {
    if (f % 20 == 0 && w.spawned < perEntry * 4) {
      for (const glm::vec3& e : kEntries) {
        // One draw shifts both axes, in opposite directions: 0.2 moves the entry (-9, 0, -5) to
        // (-8.8, 0, -5.2).
        float jitter = b.engine.random().Range(-0.3f, 0.3f);
        live.push_back(b.Spawn(e + glm::vec3(jitter, 0, -jitter), kGoal, {.speed = 1.5f, .updateRotation = false}));
        ++w.spawned;
      }
    }
    b.Frames(1);
    for (auto& r : live) {
      NavMeshAgent* a = r.Get();
      // Skips those already gone and those still waiting to be removed, so no enemy is counted as
      // reached twice.
      if (!a || a->gameObject().destroyPending()) continue;
      glm::vec3 p = a->transform().position();
      w.trace.push_back(p.x);
      w.trace.push_back(p.z);
      w.enteredObstacle |= navtest::InObstacle(b.def, p, 0.25f);
      if (glm::distance(p, kGoal) < 1.0f) {
        ++w.reached;
        b.engine.Destroy(&a->gameObject());
      }
    }
  }
  return w;
}

// DetourCrowd's default avoidance is left out: it leaves an agent or two
// standing still against the mesh edge beside the goal, with a valid path.
class WaveModes : public ::testing::TestWithParam<NavMode> {};

// At speed 1.5 an enemy could walk 90 in the 60 s, several times the way to the goal, so one
// missing at the end got stuck and was not just late.
TEST_P(WaveModes, EnemiesFromFourEntriesAllReachTheGoal) {
  Waves w = RunWaves(GetParam(), 15, 60);
  EXPECT_EQ(w.spawned, 60);
  EXPECT_EQ(w.reached, w.spawned);
  EXPECT_FALSE(w.enteredObstacle);
}

INSTANTIATE_TEST_SUITE_P(Modes, WaveModes, ::testing::Values(NavMode::Field, NavMode::CrowdSeparation), ModeName);

// Belongs to AgentModes, so the instantiation further up runs it in CrowdAvoidance as well, which
// WaveModes leaves out.
TEST_P(AgentModes, TwoRunsGiveTheSamePositions) {
  Waves a = RunWaves(GetParam(), 8, 12);
  Waves b = RunWaves(GetParam(), 8, 12);
  ASSERT_EQ(a.trace.size(), b.trace.size());
  // Keeps two nearly empty traces from passing as equal.
  ASSERT_GT(a.trace.size(), 1000u);
  // Compares the bytes, so even a difference in the last bit fails. The equal sizes asserted above
  // keep the read inside both vectors.
  EXPECT_EQ(std::memcmp(a.trace.data(), b.trace.data(), a.trace.size() * sizeof(float)), 0);
}

// A horde too big for every agent to look at its neighbours every step,
// kept at its size as one that arrives starts again at an entry, as the
// benchmark's crowd does: bodies that meet are pushed apart every step, so
// none sinks halfway into another between its looks.
TEST(NavMeshAgent, AHordeOfHundredsKeepsItsBodiesApart) {
  Battle b;
  constexpr int kHorde = 320;
  constexpr float kRadius = 0.2f;
  const AgentDef def{.speed = 2, .radius = kRadius, .updateRotation = false};
  std::vector<NavMeshAgent*> horde;
  for (int i = 0; i < kHorde; ++i) {
    glm::vec3 at;
    // Draws again until the body is clear of the obstacles. With x at most 8, none starts within 1
    // of the goal at x 9.
    do at = {b.engine.random().Range(-9.5f, 8.0f), 0, b.engine.random().Range(-5.5f, 5.5f)};
    while (navtest::InObstacle(b.def, at, kRadius));
    horde.push_back(b.Spawn(at, kGoal, def));
  }
  // A warped agent may land on one still standing at the entry. Its flag, set at the end of a
  // frame, leaves its pairs out of the next frame's count and is then written anew.
  std::vector<bool> warped(kHorde, false);
  int sunk = 0;
  size_t next = 0;
  for (int f = 0; f < 60 * 12; ++f) {
    b.Frames(1);
    // Bodies touch at 0.4, so a distance under 0.2 means they are more than halfway into each
    // other. A pair counts once for every frame it stays that close.
    if (f >= 60)  // the scattered start has settled
      for (int i = 0; i < kHorde; ++i)
        for (int j = i + 1; j < kHorde; ++j)
          sunk += !warped[i] && !warped[j] && glm::distance(Ground(horde[i]), Ground(horde[j])) < kRadius;
    for (int i = 0; i < kHorde; ++i) {
      warped[i] = glm::distance(horde[i]->transform().position(), kGoal) < 1.0f;
      if (warped[i]) horde[i]->Warp(kEntries[next++ % kEntries.size()]);
    }
  }
  EXPECT_EQ(sunk, 0) << "pair-frames closer than one radius";
}

// One placed on top of another that stands still: both give way from the
// first step, whichever step of the neighbour's looks it comes on.
TEST(NavMeshAgent, ANewcomerOnTopOfAnotherPushesBothApartAtOnce) {
  // Two waits one frame apart put the arrival on an even and on an odd step.
  for (int wait : {20, 21}) {
    SCOPED_TRACE(wait);
    Battle b;
    NavMeshAgent* standing = b.Spawn({-6, 0, -3}, {-6, 0, -3});
    b.Frames(wait);
    // Measured after the wait and not taken from the spawn point, so only the push counts.
    const glm::vec2 stood = Ground(standing);
    // Only 0.3 away, where two bodies of radius 0.5 need 1.0. Walking at speed 2 covers just 0.033
    // in a frame, so the 0.1 expected of each below must come from being pushed.
    NavMeshAgent* newcomer = b.Spawn({-5.7f, 0, -3}, {-5.7f, 0, -3});
    b.Frames(1);
    EXPECT_LT(Ground(standing).x, stood.x - 0.1f) << "the one standing was pushed away";
    EXPECT_GT(Ground(newcomer).x, -5.6f);
  }
}

// Twice the time scale walks the crowd as 1x does, only in half the frames:
// the longer frame is stepped as two.
TEST(NavMeshAgent, ACrowdAtTwiceTheTimeScaleWalksAsAtOnce) {
  // Both runs cover 4 s of game time: 240 frames at scale 1, 120 at scale 2. That is at most 8 of
  // walking, short of the goal for all of them, and those sharing an entry start 0.4 apart, so
  // they also push each other.
  auto walk = [](float scale) {
    Battle b;
    std::vector<NavMeshAgent*> crowd;
    for (int i = 0; i < 24; ++i)
      crowd.push_back(b.Spawn(kEntries[i % kEntries.size()] + glm::vec3(0.1f * i, 0, 0), kGoal));
    b.engine.time().SetTimeScale(scale);
    b.Frames(static_cast<int>(240 / scale));
    std::vector<glm::vec2> at;
    for (NavMeshAgent* a : crowd) at.push_back(Ground(a));
    return at;
  };
  const std::vector<glm::vec2> once = walk(1), twice = walk(2);
  ASSERT_EQ(once.size(), twice.size());
  for (size_t i = 0; i < once.size(); ++i) EXPECT_LT(glm::distance(once[i], twice[i]), 1e-4f) << i;
}

TEST(NavMeshAgent, WarpPutsItOnTheMeshAndItWalksOnFromThere) {
  Battle b;
  NavMeshAgent* a = b.Spawn({-9, 0, -5}, kGoal);
  b.Frames(10);
  // No destination is set after this, so the arrival checked at the end shows that the one from
  // the spawn outlasts the warp.
  EXPECT_TRUE(a->Warp({0, 0, 0.2f})) << "inside the wall: moved to its nearest side";
  glm::vec3 p = a->transform().position();
  EXPECT_FALSE(navtest::InObstacle(b.def, p, 0.3f));
  EXPECT_EQ(a->velocity(), glm::vec3(0));
  b.Frames(60 * 8);
  EXPECT_LT(glm::distance(a->transform().position(), kGoal), 0.1f);
}

TEST(NavMeshAgent, MovingTheTransformMovesTheAgent) {
  Battle b;
  NavMeshAgent* a = b.Spawn({-9, 0, -5}, {-9, 0, 5});
  b.Frames(10);
  // The agent must take over the new position; walking on from its own would put it back near x
  // -9.
  a->transform().SetPosition({8, 0, 5});
  b.Frames(1);
  EXPECT_LT(glm::distance(Ground(a), glm::vec2(8, 5)), 0.1f);
}

TEST(NavMeshAgent, IsStoppedHoldsItAndSpeedIsReadEveryStep) {
  Battle b;
  NavMeshAgent* a = b.Spawn({-9, 0, -5}, {-9, 0, 5});
  b.Frames(30);
  a->isStopped = true;
  // Time to brake before the held position is taken.
  b.Frames(30);
  glm::vec3 held = a->transform().position();
  b.Frames(30);
  EXPECT_LT(glm::distance(held, a->transform().position()), 1e-4f);
  EXPECT_TRUE(a->hasPath());
  a->isStopped = false;
  a->speed = 1;
  // Time to settle at the new speed, so the next second measures a steady walk of 1.0.
  b.Frames(60);
  glm::vec3 before = a->transform().position();
  b.Frames(60);
  EXPECT_NEAR(glm::distance(before, a->transform().position()), 1.0f, 0.02f);
}

TEST(NavMeshAgent, FacesTheWayItWalksOnlyWhenAsked) {
  Battle b;
  NavMeshAgent* turning = b.Spawn({-9, 0, -5}, {-4, 0, -5}, {.speed = 2, .updateRotation = true});
  NavMeshAgent* fixed = b.Spawn({-9, 0, 5}, {-4, 0, 5}, {.speed = 2, .updateRotation = false});
  b.Frames(30);
  glm::vec3 forward = turning->transform().forward();
  EXPECT_NEAR(forward.x, 1, 1e-3);
  // Compared exactly with the identity rotation: an agent not asked to turn must leave it
  // untouched.
  EXPECT_EQ(fixed->transform().rotation(), glm::quat(1, 0, 0, 0));
}

TEST(NavMeshAgent, EndingTheSceneMeshLeavesAgentsStandingWithoutACrash) {
  Battle b;
  NavMeshAgent* a = b.Spawn({-9, 0, -5}, kGoal);
  b.Frames(10);
  b.engine.Destroy(&b.surface->gameObject());
  // The mesh is looked at only after a frame, which gives the removal time to take effect.
  b.Frames(1);
  EXPECT_EQ(b.engine.Service<Navigation>().mesh(), nullptr);
  glm::vec3 p = a->transform().position();
  b.Frames(10);
  EXPECT_EQ(p, a->transform().position());
  EXPECT_FALSE(a->hasPath());
}

TEST(NavMeshAgent, DestinationFarFromTheMeshIsRefused) {
  Battle b;
  // The field ends at x 10, so this point lies 50 beyond it.
  NavMeshAgent* a = b.Spawn({-9, 0, -5}, {60, 0, 0});
  b.Frames(5);
  EXPECT_FALSE(a->hasPath());
  EXPECT_TRUE(b.engine.log().Contains(LogLevel::Warning, "not near the mesh of test field"));
}

// Does not use Battle, whose constructor expects the build to succeed. An agent without a mesh
// must refuse its destination and stay exactly where it was put.
TEST(NavMeshAgent, BrokenFieldIsLoggedAndNothingMoves) {
  Engine engine{EngineConfig{.seed = 1, .logEcho = false}};
  auto* surface = engine.world().Create("NavMesh")->AddComponent<NavMeshSurface>();
  NavMeshDef def;
  def.source = "Stage_03 field";
  EXPECT_FALSE(surface->Build(def));
  EXPECT_TRUE(engine.log().Contains(LogLevel::Error, "Stage_03 field: no walkable area"));
  GameObject* go = engine.world().Create("enemy");
  go->transform().SetPosition({1, 0, 1});
  auto* a = go->AddComponent<NavMeshAgent>();
  EXPECT_FALSE(a->SetDestination({5, 0, 5}));
  engine.Tick(1.0 / 60);
  EXPECT_EQ(go->transform().position(), glm::vec3(1, 0, 1));
}

}  // namespace
}  // namespace mamori

// A crowd under fire: N enemies of 3 HP walking a 40 x 24 field with eight
// obstacles from four entries on the left to the goal on the right, kept at N
// (one comes in at the next entry for each that dies or arrives), and M placed
// friends of radius 4 shooting the nearest enemy in range once a second for 1.
// Measured with the draw list built each frame and headless, without one.
#include <benchmark/benchmark.h>

#include <array>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "bench/BenchSave.h"
#include "battle/BattleSeams.h"
#include "battle/mbEnemyBehaviour.h"
#include "content/Content.h"
#include "content/EnemyTemplates.h"
#include "content/FriendTemplates.h"
#include "friends/ParamFriend.h"
#include "friends/ParamFriendTable.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/nav/NavMeshDef.h"
#include "platform/nav/NavMeshSurface.h"
#include "platform/nav/Navigation.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"

namespace mamori {
namespace {

constexpr const char* kEnemy = "Enemy/Bench_Walker";
constexpr float kHalfW = 20, kHalfH = 12;
constexpr glm::vec2 kGoal{19, 0};
constexpr std::array<glm::vec2, 4> kEntries{{{-19, -9}, {-19, -3}, {-19, 3}, {-19, 9}}};
// Two staggered columns of four, leaving lanes between them.
const std::array<NavPolygon, 8> kObstacles{{
    NavPolygon::Box({-10, -8}, {3, 3}), NavPolygon::Box({-10, -2.5f}, {2, 3}),
    NavPolygon::Box({-10, 3}, {3, 2}), NavPolygon::Box({-10, 8.5f}, {2, 3}),
    NavPolygon::Box({4, -9}, {2, 3}), NavPolygon::Box({4, -3.5f}, {3, 2}),
    NavPolygon::Box({4, 2}, {2, 3}), NavPolygon::Box({4, 7.5f}, {3, 2}),
}};

// Stands in for the friend placement controller that every battle has, so a
// death finds a controller to recolour, as in the game.
class ButtonsStandIn : public FriendButtonColorer {
 public:
  void Update_FriendUiColor() override {}
};

glm::vec3 Ground(glm::vec2 p) { return {p.x, 0, p.y}; }

bool Walkable(glm::vec2 p) {
  for (const NavPolygon& o : kObstacles)
    if (o.Contains(p)) return false;
  return true;
}

struct Field {
  Engine engine{EngineConfig{.seed = 5, .logEcho = false}};
  BenchSave tempSave{engine};
  std::vector<Ref<GameObject>> enemies;
  size_t nextEntry = 0;
  long spawned = 0;

  Field(size_t n, size_t m) {
    AudioSystem::UseDummyDriver();
    RegisterContent(engine);
    RegisterEnemyTemplates(engine, {EnemyKind{kEnemy, "bench", "art/enemies/enemy_slime.svg", 1, 3, 1, 2}});
    // A plain shooter: no shot or hit visuals, so the friends cost what the workload asks.
    auto base = engine.Service<ParamFriendTable>().Get(eFriendID::Friend001);
    auto param = std::make_shared<ParamFriend>(*base);
    param->m_atkRadius = 4;
    param->m_atkRate = 1;
    param->m_atkPower = 1;
    param->m_friendPrefab = "Friend/Bench_Shooter";
    param->m_effects.clear();
    param->m_trajectory.clear();
    param->m_trajectoryRazer.clear();
    RegisterFriendTemplate(engine, param, FriendLookOf(eFriendID::Friend001));
    Build(m);
    enemies.resize(n);
    Random& random = engine.random();
    for (auto& e : enemies) {
      glm::vec2 at;
      do at = {random.Range(-kHalfW + 1, kHalfW - 3), random.Range(-kHalfH + 1, kHalfH - 1)};
      while (!Walkable(at));
      e = engine.Instantiate(kEnemy, Ground(at));
    }
  }
  ~Field() {
    engine.world().DestroyAll();
  }

  void Build(size_t m) {
    World& world = engine.world();
    NavMeshDef def;
    def.source = "bench field";
    def.walkable.push_back(NavPolygon::Rect({-kHalfW, -kHalfH}, {kHalfW, kHalfH}));
    for (const NavPolygon& o : kObstacles) def.obstacles.push_back(o);
    world.Create("NavMesh")->AddComponent<NavMeshSurface>()->Build(def);
    engine.Service<Navigation>().Prewarm(Ground(kGoal));

    GameObject* cam = world.Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->transform().SetLocalPosition({0, 20, 0});
    cam->transform().SetLocalEulerAngles({90, 0, 0});
    cam->AddComponent<Camera>()->orthographicSize = kHalfH + 1;
    world.Create("GoalPoint")->transform().SetLocalPosition(Ground(kGoal));
    world.Create("FriendSelector")->AddComponent<ButtonsStandIn>();

    // Friends on a grid over the field, off the obstacles.
    Random& random = engine.random();
    for (size_t i = 0; i < m; ++i) {
      glm::vec2 at;
      do at = {random.Range(-kHalfW + 2, kHalfW - 2), random.Range(-kHalfH + 1, kHalfH - 1)};
      while (!Walkable(at));
      engine.Instantiate("Friend/Bench_Shooter", Ground(at));
    }
  }

  // One frame: the engine's, then the crowd kept at N, as a spawner would.
  void Frame(bool draw) {
    engine.Tick(1.0 / 60);
    if (draw) benchmark::DoNotOptimize(engine.Service<RenderSystem>().drawList());
    for (auto& e : enemies)
      if (!e.Get()) {
        e = engine.Instantiate(kEnemy, Ground(kEntries[nextEntry]));
        nextEntry = (nextEntry + 1) % kEntries.size();
        ++spawned;
      }
  }
};

void BM_FriendsFrame(benchmark::State& state) {
  const size_t n = static_cast<size_t>(state.range(0));
  const size_t m = static_cast<size_t>(state.range(1));
  const bool draw = state.range(2) != 0;
  Field field(n, m);
  // Twenty seconds of game time, a walk across the field: the first crowd has
  // reached the goal or died, and the one measured is fed from the entries.
  for (int i = 0; i < 1200; ++i) field.Frame(draw);
  const long before = field.spawned;
  for (auto _ : state) field.Frame(draw);
  state.counters["enemies"] = static_cast<double>(field.engine.world().FindAllWithTag("Enemy").size());
  state.counters["respawns_per_frame"] =
      static_cast<double>(field.spawned - before) / static_cast<double>(state.iterations());
  const Navigation::StepStats& nav = field.engine.Service<Navigation>().lastStep();
  state.counters["neighbours_per_agent"] = nav.agents ? static_cast<double>(nav.neighbours) / nav.agents : 0;
  state.counters["objects"] = static_cast<double>(field.engine.world().ObjectCount());
}
// Args: enemies, friends, draw list (1) or headless (0). A fixed stretch of
// frames, so every run measures the same part of the battle.
BENCHMARK(BM_FriendsFrame)
    ->ArgNames({"N", "M", "draw"})
    ->Args({1000, 100, 1})
    ->Args({1000, 100, 0})
    ->Args({3000, 100, 1})
    ->Args({3000, 100, 0})
    ->Iterations(600)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace mamori

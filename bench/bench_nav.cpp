// Navigation of a battle: building the field's mesh, solving a route, and one
// step of 200 or 1,000 enemies walking from four entry points to the goal of a
// 20 x 12 field with a few obstacles, for the shared-route way the game uses
// (also with the enemy kinds' mixed speeds, where the fast pass the slow) and
// for DetourCrowd with default avoidance and with separation only.
#include <benchmark/benchmark.h>

#include <array>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshSurface.h"
#include "platform/nav/Navigation.h"
#include "platform/nav/RouteField.h"

namespace mamori {
namespace {

// `scale` stretches the field and its obstacles (not the agents), to
// compare counts at the same crowding.
NavMeshDef Field(float scale = 1) {
  NavMeshDef def;
  def.source = "bench field";
  def.walkable.push_back(NavPolygon::Rect(glm::vec2(-10, -6) * scale, glm::vec2(10, 6) * scale));
  def.obstacles.push_back(NavPolygon::Box(glm::vec2(0, 0) * scale, glm::vec2(1.5f, 7.0f) * scale));
  def.obstacles.push_back(NavPolygon::Box(glm::vec2(-5, 2.5f) * scale, glm::vec2(3.0f, 1.0f) * scale, 30));
  def.obstacles.push_back(NavPolygon::Box(glm::vec2(5, -2) * scale, glm::vec2(1.0f, 3.0f) * scale));
  def.obstacles.push_back(NavPolygon::Box(glm::vec2(5, 4) * scale, glm::vec2(2.0f, 1.0f) * scale, -20));
  return def;
}

const std::array<glm::vec3, 4> kEntries = {glm::vec3(-9, 0, -5), glm::vec3(-9, 0, 0), glm::vec3(-9, 0, 5),
                                           glm::vec3(-3, 0, 5.2f)};
const glm::vec3 kGoal(9, 0, 0);

void BM_NavMeshBuild(benchmark::State& state) {
  NavMeshDef def = Field();
  for (auto _ : state) {
    auto built = NavMesh::Build(def);
    if (!built.ok()) {
      state.SkipWithError(built.error().c_str());
      break;
    }
    benchmark::DoNotOptimize(built.value().get());
  }
}
BENCHMARK(BM_NavMeshBuild)->Unit(benchmark::kMillisecond);

// Every cell of the route to the goal, as Prewarm does at scene load.
void BM_RouteSolveAll(benchmark::State& state) {
  auto built = NavMesh::Build(Field());
  int cells = 0;
  for (auto _ : state) {
    RouteField route(*built.value(), kGoal, Navigation::kRouteCellSize);
    route.SolveAll();
    cells = route.solvedCells();
  }
  state.counters["cells"] = cells;
}
BENCHMARK(BM_RouteSolveAll)->Unit(benchmark::kMillisecond);

// A battle in full flow: the enemies that reach the goal start again at an
// entry point, so the count stays and the field stays as crowded.
struct Flow {
  Engine engine{EngineConfig{.seed = 3, .logEcho = false}};
  std::vector<NavMeshAgent*> agents;
  float scale;
  glm::vec3 goal;

  Flow(NavMode mode, int count, float fieldScale = 1, bool mixedSpeeds = false)
      : scale(fieldScale), goal(kGoal * fieldScale) {
    // The enemy kinds' speeds: slime, crow, ogre, ghost.
    const float speeds[] = {1.2f, 2.2f, 0.8f, 1.5f};
    Navigation& nav = engine.Service<Navigation>();
    nav.SetMode(mode);
    auto* surface = engine.world().Create("NavMesh")->AddComponent<NavMeshSurface>();
    surface->Build(Field(scale));
    nav.Prewarm(goal);
    for (int i = 0; i < count; ++i) {
      GameObject* go = engine.world().Create("enemy");
      go->transform().SetPosition(Entry(i));
      // Kinds by threes, so that each entry point sends every speed.
      const float speed = mixedSpeeds ? speeds[(i / 3) % 4] : 1.5f;
      auto* a = go->AddComponent<NavMeshAgent>(AgentDef{.speed = speed, .updateRotation = false});
      a->SetDestination(goal);
      agents.push_back(a);
      // Spread the start over the route as waves would.
      if (i % 8 == 7) Frame();
    }
    for (int i = 0; i < 600; ++i) Frame();
  }
  glm::vec3 Entry(int i) {
    float jx = engine.random().Range(-0.5f, 0.5f), jz = engine.random().Range(-0.5f, 0.5f);
    return kEntries[i % 4] * scale + glm::vec3(jx, 0, jz);
  }
  void Frame() {
    engine.Tick(1.0 / 60);
    Respawn();
  }
  void Respawn() {
    for (size_t i = 0; i < agents.size(); ++i)
      if (glm::distance(agents[i]->transform().position(), goal) < 1.0f) agents[i]->Warp(Entry(static_cast<int>(i)));
  }
};

void BM_NavStep(benchmark::State& state, NavMode mode, float fieldScale, bool mixedSpeeds = false) {
  Flow flow(mode, static_cast<int>(state.range(0)), fieldScale, mixedSpeeds);
  double neighbours = 0, polygonChanges = 0;
  // Only the frame is timed; the respawning stands in for the game's goal check.
  for (auto _ : state) {
    flow.engine.Tick(1.0 / 60);
    state.PauseTiming();
    flow.Respawn();
    state.ResumeTiming();
    const auto& s = flow.engine.Service<Navigation>().lastStep();
    neighbours += s.neighbours;
    polygonChanges += s.polygonChanges;
  }
  if (mode == NavMode::Field) {
    const double agentSteps = static_cast<double>(state.range(0)) * state.iterations();
    state.counters["neighbours"] = neighbours / agentSteps;
    state.counters["polygon_changes"] = polygonChanges / agentSteps;
  }
  state.counters["ns_per_agent"] = benchmark::Counter(static_cast<double>(state.range(0)) * state.iterations(),
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK_CAPTURE(BM_NavStep, field, NavMode::Field, 1.0f)->Arg(200)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_NavStep, field_mixed_speeds, NavMode::Field, 1.0f, true)
    ->Arg(200)
    ->Arg(1000)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_NavStep, crowd_separation, NavMode::CrowdSeparation, 1.0f)
    ->Arg(200)
    ->Arg(1000)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_NavStep, crowd_avoidance, NavMode::CrowdAvoidance, 1.0f)
    ->Arg(200)
    ->Arg(1000)
    ->Unit(benchmark::kMicrosecond);
// 1,000 on a field five times the area: as crowded as 200 on the small one.
// 1,000 agents of radius 0.5 do not fit apart on 20 x 12, so there they jam.
BENCHMARK_CAPTURE(BM_NavStep, field_same_crowding, NavMode::Field, 2.2360680f)
    ->Arg(1000)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_NavStep, crowd_separation_same_crowding, NavMode::CrowdSeparation, 2.2360680f)
    ->Arg(1000)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace mamori

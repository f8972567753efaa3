// Ray casts as the field uses them: 1,000 casts against 500 colliders of
// mixed shapes spread over a battle field, from above (taps) and along the
// ground (the worst case, crossing many outlines).
#include <benchmark/benchmark.h>

#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/SphereCollider.h"

namespace {

using namespace mamori;

// Times batches of ray casts through the engine's Physics service. Each benchmark builds its own
// Field before the timed loop, so creating the colliders and rays is not measured, then hands one
// of the two ray lists to CastAll with a layer mask and a choice of moving the colliders first.
// The fixed seed makes each benchmark in a run start from the same layout, so their times can be
// compared.
constexpr int kColliders = 500;
constexpr int kRays = 1000;

struct Field {
  Engine engine{EngineConfig{.seed = 7, .logEcho = false}};
  std::vector<GameObject*> objects;
  std::vector<Ray> fromAbove;
  std::vector<Ray> alongGround;

  Field() {
    Random& rnd = engine.random();
    for (int i = 0; i < kColliders; ++i) {
      GameObject* go = engine.world().Create("c");
      // Layers repeat every 4 objects and shapes every 3, so the 125 colliders on layer 10 still
      // include all three shapes.
      go->SetLayer(i % 4 == 0 ? 10 : 0);
      go->transform().SetPosition({rnd.Range(-30.0f, 30.0f), rnd.Range(0.0f, 2.0f), rnd.Range(-20.0f, 20.0f)});
      go->transform().SetRotation(glm::angleAxis(rnd.Range(0.0f, 6.28f), glm::vec3(0, 1, 0)));
      switch (i % 3) {
        case 0: go->AddComponent<BoxCollider>()->SetSize({rnd.Range(0.5f, 2.0f), 1, rnd.Range(0.5f, 2.0f)}); break;
        case 1: go->AddComponent<SphereCollider>()->SetRadius(rnd.Range(0.3f, 1.0f)); break;
        default: go->AddComponent<CapsuleCollider>()->SetHeight(rnd.Range(1.0f, 3.0f)); break;
      }
      objects.push_back(go);
    }
    for (int i = 0; i < kRays; ++i) {
      glm::vec3 ground(rnd.Range(-32.0f, 32.0f), 0, rnd.Range(-22.0f, 22.0f));
      // The eye is 50 up and 20 back from its ground point, about 54 units away, well within the
      // cast length of 200.
      glm::vec3 eye = ground + glm::vec3(0, 50, -20);
      fromAbove.push_back({eye, glm::normalize(ground - eye)});
      // Rays start and end beyond the centres' x range of -30 to 30, so each crosses the whole
      // field. The longest is about 81 units.
      glm::vec3 start(-35, rnd.Range(0.0f, 2.0f), rnd.Range(-20.0f, 20.0f));
      glm::vec3 end(35, rnd.Range(0.0f, 2.0f), rnd.Range(-20.0f, 20.0f));
      alongGround.push_back({start, glm::normalize(end - start)});
    }
  }
};

void CastAll(benchmark::State& state, Field& field, const std::vector<Ray>& rays, uint32_t mask, bool move) {
  Physics& physics = field.engine.Service<Physics>();
  int hits = 0;
  float shift = 0.001f;
  for (auto _ : state) {
    if (move) {
      // The sign flips each pass, -0.001 then +0.001, so colliders step back and forth instead of
      // drifting away from the rays over many iterations. These moves are inside the timed loop.
      shift = -shift;
      for (GameObject* go : field.objects)
        go->transform().SetPosition(go->transform().localPosition() + glm::vec3(shift, 0, 0));
    }
    // Reset per pass, so the counter reports one batch and does not grow with the iteration count.
    hits = 0;
    for (const Ray& ray : rays) {
      RaycastHit hit;
      hits += physics.Raycast(ray, hit, 200, mask);
    }
    benchmark::DoNotOptimize(hits);
  }
  state.counters["hits"] = hits;
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(rays.size()));
}

void BM_Raycast1000_FromAbove(benchmark::State& state) {
  Field field;
  CastAll(state, field, field.fromAbove, Physics::kAllLayers, false);
}
void BM_Raycast1000_FromAbove_OneLayer(benchmark::State& state) {
  Field field;
  // Bit 10 matches the layer the constructor gives to every fourth collider.
  CastAll(state, field, field.fromAbove, 1u << 10, false);
}
void BM_Raycast1000_AlongGround(benchmark::State& state) {
  Field field;
  CastAll(state, field, field.alongGround, Physics::kAllLayers, false);
}
// Every collider moved before the casts: each pays for its world shape once.
void BM_Raycast1000_FromAbove_AllMoved(benchmark::State& state) {
  Field field;
  CastAll(state, field, field.fromAbove, Physics::kAllLayers, true);
}

BENCHMARK(BM_Raycast1000_FromAbove)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Raycast1000_FromAbove_OneLayer)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Raycast1000_AlongGround)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Raycast1000_FromAbove_AllMoved)->Unit(benchmark::kMicrosecond);

}  // namespace

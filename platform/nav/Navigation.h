#pragma once
// Steps every NavMeshAgent of an engine once per frame in the navigation phase,
// in game time (a frame longer than one at 60 Hz in parts). Routes are
// shared: one RouteField per destination, solved with Detour once per grid
// cell; agents steer to their cell's next corner, keep apart over a uniform
// grid (each looks at its neighbours every other step and undoes overlaps
// with them every step), pass slower ones where there is room and stay on
// the mesh. A DetourCrowd mode exists for comparison. An engine service; the
// scene's NavMeshSurface gives it the mesh. It keeps each agent's working
// state (AgentSim) in its own array; the components keep their settings.
#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/nav/AgentGrid.h"
#include "platform/nav/AgentSim.h"
#include "platform/nav/NavMesh.h"

namespace mamori {

class CrowdStepper;
class NavMeshAgent;
class RouteField;

enum class NavMode {
  Field,              // shared routes, grid separation (the game's)
  CrowdAvoidance,     // DetourCrowd with its default obstacle avoidance
  CrowdSeparation,    // DetourCrowd with separation only
};

class Navigation : public EngineService {
 public:
  explicit Navigation(Engine& engine);
  ~Navigation() override;

  // Null between battles; agents stand still without a mesh.
  void SetMesh(const NavMesh* mesh);
  const NavMesh* mesh() const { return mesh_; }

  void SetMode(NavMode mode);
  NavMode mode() const { return mode_; }

  // Solves the route to `destination` from every cell now (at scene load),
  // so the first walkers wait for no Detour query. False without a mesh.
  bool Prewarm(const glm::vec3& destination);
  // The shared route to `destination`; null without a mesh or when the point is far from it.
  std::shared_ptr<RouteField> Route(const glm::vec3& destination);
  size_t routeCount() const { return routes_.size(); }

  // One step of `dt` seconds; the engine calls it with the frame's game time.
  void Step(float dt);

  size_t agentCount() const { return sims_.size(); }

  // What the last step did, for benchmarks and tuning.
  struct StepStats {
    int agents = 0;
    int neighbours = 0;    // reacted to, summed over agents
    int polygonChanges = 0;  // moves that left their polygon (into the next one or against a wall)
  };
  const StepStats& lastStep() const { return stats_; }

  // Side of the route field's cells; smaller follows corners closer and solves more cells.
  static constexpr float kRouteCellSize = 0.25f;

  // For NavMeshAgent: an enabled agent is stepped under the id Register gives
  // until it is unregistered; the id stays the same while others come and go.
  int Register(NavMeshAgent* agent);
  void Unregister(int id);
  void DestinationChanged(int id);
  void ResetPath(int id);
  bool Warp(int id, const glm::vec3& position);
  // Null for an id not registered.
  const AgentSim* Sim(int id) const;

 private:
  int IndexOf(int id) const;  // in sims_, -1 for an id not registered
  AgentSim* Find(int id);
  void Place(AgentSim& sim, const glm::vec3& position);
  void Sync(AgentSim& sim);
  void Write(AgentSim& sim);
  void RouteChanged(AgentSim& sim);

  // The game's step, in three stages over the same snapshot.
  void StepField(float dt);
  // Reads every agent's transform and settings into the step's arrays and sorts them into the grid.
  void Gather();
  void PrefetchAhead(int i, int n) const;
  // Chooses every agent's move from the snapshot: its route, then its neighbours and walls.
  void Steer(float dt, StepStats& stats);
  // Applies the moves on the mesh and writes the transforms.
  void Move(float dt, StepStats& stats);

  Engine& engine_;
  const NavMesh* mesh_ = nullptr;
  NavMode mode_ = NavMode::Field;
  std::vector<AgentSim> sims_;  // in registration order, the last moved into a gap
  std::vector<int> indexOf_;    // by id; -1 for a free id
  std::vector<int> freeIds_;
  std::map<std::pair<int, int>, std::shared_ptr<RouteField>> routes_;
  std::unique_ptr<CrowdStepper> crowd_;

  StepStats stats_;
  uint32_t step_ = 0;  // field steps taken; its parity picks the half of the crowd that looks around
  // Scratch of one step, kept to spare allocations.
  AgentGrid grid_;
  float gridCell_ = 0;
  std::vector<glm::vec2> pos_, vel_, next_, nextVel_;
  std::vector<float> radius_;
  // Per agent, room for the neighbours its last look found (AgentSim::neighbours of them).
  std::vector<int> seen_;
  std::vector<int> newcomers_;  // this step's agents just placed or moved in the array
};

}  // namespace mamori

#pragma once
// A component that walks its object over the scene's navigation mesh to a
// destination, around obstacles and apart from other agents. Stepped by the
// Navigation service in the navigation phase, in game time (pause stops it);
// the service keeps the agent's working state, the component its settings.
// Owned by its GameObject.
#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/LayoutCheck.h"

namespace mamori {

struct AgentSim;

struct AgentDef {
  float speed = 3.5f;  // world units per second
  // Kept from other agents and from walls. Walls give at least the clearance
  // the mesh was built with; a larger radius keeps farther from them.
  float radius = 0.5f;
  float acceleration = 8.0f;  // units per second squared; 0 or less changes speed at once
  float stoppingDistance = 0;
  bool updateRotation = true;  // turn the object to face the way it walks
};

// Aligned to cache lines: the settings the navigation step reads every step
// then sit in one line after the component's own fields.
class alignas(64) NavMeshAgent : public Component {
 public:
  explicit NavMeshAgent(const AgentDef& def = {})
      : speed(def.speed),
        radius(def.radius),
        acceleration(def.acceleration),
        stoppingDistance(def.stoppingDistance),
        updateRotation(def.updateRotation) {}

  // Read at every step, so they may be changed at any time.
  float speed;
  float radius;
  float acceleration;
  float stoppingDistance;
  bool updateRotation;
  // Holds the agent where it is (its route is kept); others still push it.
  bool isStopped = false;

  // Walks to the point of the mesh nearest `destination`. False when no mesh
  // is loaded or the point is far from any.
  bool SetDestination(const glm::vec3& destination);
  void ResetPath();
  // Puts the agent at the mesh point nearest `position`, at rest; the route is kept.
  bool Warp(const glm::vec3& position);

  const glm::vec3& destination() const { return destination_; }
  bool hasDestination() const { return hasDestination_; }
  bool hasPath() const;
  // Along the route; 0 without one.
  float remainingDistance() const;
  // How the agent moved in the last step, per second.
  glm::vec3 velocity() const;
  bool isOnNavMesh() const;
  // Where the route leads is not the destination itself, which cannot be reached.
  bool pathPartial() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  // Null while the agent is not stepped (disabled, or no service).
  const AgentSim* Sim() const;

  glm::vec3 destination_{0};
  bool hasDestination_ = false;
  int navId_ = -1;  // handle in the Navigation service while enabled

  // Checked below, where the class is complete.
  static void CheckLayout();
};

inline void NavMeshAgent::CheckLayout() {
  MAMORI_LAYOUT_CHECKS_BEGIN
  MAMORI_LAYOUT_ASSERT(offsetof(NavMeshAgent, speed) >= 64 && offsetof(NavMeshAgent, isStopped) < 128,
                "the settings the navigation step reads lie in one cache line after the component's fields");
  MAMORI_LAYOUT_CHECKS_END
}

}  // namespace mamori

#pragma once
// A component that walks its object over the scene's navigation mesh to a
// destination, around obstacles and apart from other agents. Stepped by the
// Navigation service in the navigation phase, in game time (pause stops it).
// Owned by its GameObject.
#include <glm/glm.hpp>
#include <memory>

#include "platform/core/Component.h"
#include "platform/nav/NavMesh.h"

namespace mamori {

class RouteField;

struct AgentDef {
  float speed = 3.5f;         // world units per second
  float radius = 0.5f;        // kept from other agents; walls keep the mesh's radius
  float acceleration = 8.0f;  // units per second squared; 0 or less changes speed at once
  float stoppingDistance = 0;
  bool updateRotation = true;  // turn the object to face the way it walks
};

class NavMeshAgent : public Component {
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
  bool hasPath() const { return hasPath_; }
  // Along the route; 0 without one.
  float remainingDistance() const { return remaining_; }
  // How the agent moved in the last step, per second.
  glm::vec3 velocity() const { return velocity_; }
  bool isOnNavMesh() const { return poly_ != 0; }
  // Where the route leads is not the destination itself, which cannot be reached.
  bool pathPartial() const { return partial_; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class Navigation;
  friend class CrowdStepper;

  glm::vec3 position_{0};  // on the mesh
  glm::vec3 written_{0};   // what the last step put in the transform
  glm::vec2 steer_{0};     // velocity on the ground the agent steers with
  glm::vec3 velocity_{0};
  NavPolyRef poly_ = 0;
  bool placed_ = false;

  glm::vec3 destination_{0};
  bool hasDestination_ = false;
  bool hasPath_ = false;
  bool partial_ = false;
  float remaining_ = 0;
  std::shared_ptr<RouteField> route_;

  int slot_ = -1;   // in the service's list
  int crowd_ = -1;  // DetourCrowd's index in crowd mode
  bool crowdTargetDirty_ = false;
};

}  // namespace mamori

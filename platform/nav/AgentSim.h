#pragma once
// What the navigation step works on for one agent: where it stands on the
// mesh, how it moves and the route it follows. Kept by the Navigation service
// in its own array, apart from the NavMeshAgent component's settings.
#include <glm/glm.hpp>
#include <memory>

#include "platform/nav/NavMesh.h"

namespace mamori {

class NavMeshAgent;
class RouteField;
class Transform;

struct AgentSim {
  NavMeshAgent* agent = nullptr;
  Transform* transform = nullptr;  // the agent's, read and written every step
  int id = -1;  // the agent's handle in the service

  // The component's settings as the step read them, so steering reads only this array.
  float speed = 0, acceleration = 0, stoppingDistance = 0;
  bool isStopped = false;
  bool updateRotation = false;

  glm::vec3 position{0};  // on the mesh
  glm::vec3 written{0};   // what the last step put in the transform
  glm::vec2 steer{0};     // velocity on the ground the agent steers with
  glm::vec3 velocity{0};
  NavPolyRef poly = 0;
  bool placed = false;
  // A disc known to lie in `poly`: moves that end in it need no containment test.
  glm::vec2 clearCenter{0};
  float clearRadius2 = -1;  // negative: none
  NavPolyRef clearPoly = 0;

  std::shared_ptr<RouteField> route;
  bool hasPath = false;
  bool partial = false;
  float remaining = 0;

  // What the agent's neighbours made of its steering the last step it looked
  // at them; unset after a placement, so the next step looks.
  glm::vec2 away{0};
  float side = 0;
  int neighbours = 0;
  bool separated = false;
  bool touching = false;  // it overlapped a neighbour the last step

  int crowd = -1;  // DetourCrowd's index in crowd mode
  bool crowdTargetDirty = false;
};

}  // namespace mamori

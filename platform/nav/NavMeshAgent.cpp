/*
 * Passes requests to the Navigation service under the handle taken on enable, and answers queries
 * from the service's AgentSim, looked up afresh each time because those records move as agents
 * come and go. The destination stays in the component, so it outlives a disable and is routed
 * again on the next registration.
 */
#include "platform/nav/NavMeshAgent.h"

#include "platform/core/Engine.h"
#include "platform/nav/AgentSim.h"
#include "platform/nav/Navigation.h"

namespace mamori {

void NavMeshAgent::OnEnable() { navId_ = engine().Service<Navigation>().Register(this); }

void NavMeshAgent::OnDisable() {
  if (auto* nav = engine().FindService<Navigation>()) nav->Unregister(navId_);
  navId_ = -1;
}

const AgentSim* NavMeshAgent::Sim() const {
  if (navId_ < 0) return nullptr;
  auto* nav = engine().FindService<Navigation>();
  return nav ? nav->Sim(navId_) : nullptr;
}

bool NavMeshAgent::SetDestination(const glm::vec3& destination) {
  const AgentSim* sim = Sim();
  // An exact repeat keeps its route; if the last lookup found none, the request goes through
  // again.
  if (hasDestination_ && destination == destination_ && sim && sim->route) return sim->hasPath;
  // Stored before the service is told, since it reads the destination back from this component.
  destination_ = destination;
  hasDestination_ = true;
  if (navId_ >= 0) engine().Service<Navigation>().DestinationChanged(navId_);
  return hasPath();
}

void NavMeshAgent::ResetPath() {
  hasDestination_ = false;
  if (navId_ >= 0) engine().Service<Navigation>().ResetPath(navId_);
}

bool NavMeshAgent::Warp(const glm::vec3& position) {
  return navId_ >= 0 && engine().Service<Navigation>().Warp(navId_, position);
}

bool NavMeshAgent::hasPath() const {
  const AgentSim* s = Sim();
  return s && s->hasPath;
}
float NavMeshAgent::remainingDistance() const {
  const AgentSim* s = Sim();
  return s ? s->remaining : 0;
}
glm::vec3 NavMeshAgent::velocity() const {
  const AgentSim* s = Sim();
  return s ? s->velocity : glm::vec3(0);
}
bool NavMeshAgent::isOnNavMesh() const {
  const AgentSim* s = Sim();
  // Ref 0 is what a failed placement leaves.
  return s && s->poly != 0;
}
bool NavMeshAgent::pathPartial() const {
  const AgentSim* s = Sim();
  return s && s->partial;
}

}  // namespace mamori

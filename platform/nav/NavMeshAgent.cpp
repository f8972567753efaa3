#include "platform/nav/NavMeshAgent.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/nav/CrowdStepper.h"
#include "platform/nav/Navigation.h"
#include "platform/nav/RouteField.h"

namespace mamori {

void NavMeshAgent::OnEnable() { engine().Service<Navigation>().Register(this); }

void NavMeshAgent::OnDisable() {
  if (auto* nav = engine().FindService<Navigation>()) nav->Unregister(this);
}

bool NavMeshAgent::SetDestination(const glm::vec3& destination) {
  if (hasDestination_ && destination == destination_ && route_) return hasPath_;
  destination_ = destination;
  hasDestination_ = true;
  engine().Service<Navigation>().DestinationChanged(this);
  return hasPath_;
}

void NavMeshAgent::ResetPath() {
  hasDestination_ = false;
  hasPath_ = false;
  partial_ = false;
  remaining_ = 0;
  route_.reset();
  crowdTargetDirty_ = true;
}

bool NavMeshAgent::Warp(const glm::vec3& position) {
  Navigation& nav = engine().Service<Navigation>();
  if (!nav.mesh()) return false;
  if (crowd_ >= 0 && nav.crowd_) nav.crowd_->Remove(this);
  nav.Place(this, position);
  steer_ = glm::vec2(0);
  velocity_ = glm::vec3(0);
  nav.Write(this);
  crowdTargetDirty_ = true;
  return poly_ != 0;
}

}  // namespace mamori

#include "platform/nav/CrowdStepper.h"

#include <DetourCrowd.h>
#include <DetourNavMesh.h>

#include <algorithm>
#include <cmath>

#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/RouteField.h"

namespace mamori {

CrowdStepper::CrowdStepper(const NavMesh& mesh, bool avoidance) : mesh_(mesh), avoidance_(avoidance) {}

CrowdStepper::~CrowdStepper() { dtFreeCrowd(crowd_); }

void CrowdStepper::Reset(int capacity, const std::vector<NavMeshAgent*>& agents) {
  dtFreeCrowd(crowd_);
  crowd_ = dtAllocCrowd();
  capacity_ = capacity;
  crowd_->init(capacity_, 1.0f, mesh_.detourMesh());
  sent_.assign(static_cast<size_t>(capacity_), Sent{});
  for (NavMeshAgent* a : agents) {
    a->crowd_ = -1;
    a->crowdTargetDirty_ = true;
  }
}

void CrowdStepper::Remove(NavMeshAgent* agent) {
  if (crowd_ && agent->crowd_ >= 0) crowd_->removeAgent(agent->crowd_);
  agent->crowd_ = -1;
  agent->crowdTargetDirty_ = true;
}

void CrowdStepper::Step(const std::vector<NavMeshAgent*>& agents, float dt) {
  int needed = 0;
  for (NavMeshAgent* a : agents) needed += a->poly_ != 0;
  if (!crowd_ || needed > capacity_) Reset(std::max(needed * 2, std::max(capacity_, 64)), agents);

  for (NavMeshAgent* a : agents) {
    if (!a->poly_) continue;
    dtCrowdAgentParams params{};
    params.radius = std::max(0.01f, a->radius);
    params.height = 2.0f;
    params.maxAcceleration = a->acceleration > 0 ? a->acceleration : 1000.0f;
    params.maxSpeed = a->isStopped ? 0.0f : std::max(0.0f, a->speed);
    params.collisionQueryRange = params.radius * 12;
    params.pathOptimizationRange = params.radius * 30;
    params.separationWeight = 2.0f;
    params.updateFlags = avoidance_ ? DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION |
                                          DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO
                                    : DT_CROWD_SEPARATION;
    if (a->crowd_ < 0) {
      float pos[3] = {a->position_.x, a->position_.y, a->position_.z};
      a->crowd_ = crowd_->addAgent(pos, &params);
      if (a->crowd_ < 0) continue;
      sent_[a->crowd_] = Sent{params.maxSpeed, params.radius, params.maxAcceleration};
    } else {
      Sent& s = sent_[a->crowd_];
      if (s.speed != params.maxSpeed || s.radius != params.radius || s.acceleration != params.maxAcceleration) {
        crowd_->updateAgentParameters(a->crowd_, &params);
        s = Sent{params.maxSpeed, params.radius, params.maxAcceleration};
      }
    }
    if (a->crowdTargetDirty_) {
      a->crowdTargetDirty_ = false;
      glm::vec3 target;
      NavPolyRef ref = a->route_ ? mesh_.Locate(a->route_->destination(), 0.5f, &target) : 0;
      if (ref) {
        float t[3] = {target.x, target.y, target.z};
        crowd_->requestMoveTarget(a->crowd_, ref, t);
      } else {
        crowd_->resetMoveTarget(a->crowd_);
      }
    }
  }

  crowd_->update(dt, nullptr);

  const float invDt = 1.0f / dt;
  for (NavMeshAgent* a : agents) {
    if (a->crowd_ < 0) continue;
    const dtCrowdAgent* ag = crowd_->getAgent(a->crowd_);
    glm::vec3 p(ag->npos[0], ag->npos[1], ag->npos[2]);
    a->velocity_ = (p - a->position_) * invDt;
    a->position_ = p;
    a->steer_ = glm::vec2(ag->vel[0], ag->vel[2]);
    if (NavPolyRef first = ag->corridor.getFirstPoly()) a->poly_ = first;
    float rest = 0;
    glm::vec3 at = p;
    for (int k = 0; k < ag->ncorners; ++k) {
      glm::vec3 c(ag->cornerVerts[k * 3], ag->cornerVerts[k * 3 + 1], ag->cornerVerts[k * 3 + 2]);
      rest += glm::distance(at, c);
      at = c;
    }
    if (ag->ncorners > 0 && !(ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END))
      rest += glm::distance(at, glm::vec3(ag->targetPos[0], ag->targetPos[1], ag->targetPos[2]));
    a->remaining_ = a->route_ ? rest : 0;
    a->hasPath_ = a->route_ != nullptr && ag->targetState == DT_CROWDAGENT_TARGET_VALID;
  }
}

}  // namespace mamori

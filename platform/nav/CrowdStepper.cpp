/*
 * Runs the agents through a dtCrowd and copies the outcome back. Step makes the crowd when there
 * is none or it is too small, adds newcomers, sends changed settings and dirty destinations,
 * updates, then reads back position, velocity and remaining distance. AgentSim::crowd is an
 * agent's index both in the crowd and in sent_, with -1 for none. Step clears crowdTargetDirty
 * when it passes a destination on, so a changed route reaches the crowd only if the flag is set
 * again.
 */
#include "platform/nav/CrowdStepper.h"

#include <DetourCrowd.h>
#include <DetourNavMesh.h>

#include <algorithm>
#include <cmath>

#include "platform/nav/AgentSim.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/RouteField.h"

namespace mamori {

CrowdStepper::CrowdStepper(const NavMesh& mesh, bool avoidance) : mesh_(mesh), avoidance_(avoidance) {}

CrowdStepper::~CrowdStepper() { dtFreeCrowd(crowd_); }

void CrowdStepper::Reset(int capacity, std::vector<AgentSim>& agents) {
  dtFreeCrowd(crowd_);
  crowd_ = dtAllocCrowd();
  capacity_ = capacity;
  crowd_->init(capacity_, 1.0f, mesh_.detourMesh());
  sent_.assign(static_cast<size_t>(capacity_), Sent{});
  // Indexes into the freed crowd mean nothing in the new one, so Step must add the agents and send
  // their destinations again.
  for (AgentSim& a : agents) {
    a.crowd = -1;
    a.crowdTargetDirty = true;
  }
}

void CrowdStepper::Remove(AgentSim& agent) {
  if (crowd_ && agent.crowd >= 0) crowd_->removeAgent(agent.crowd);
  agent.crowd = -1;
  agent.crowdTargetDirty = true;
}

void CrowdStepper::Step(std::vector<AgentSim>& agents, float dt) {
  int needed = 0;
  for (const AgentSim& a : agents) needed += a.poly != 0;
  // Growing drops the whole crowd, so it makes room for twice the need: 100 agents against 64
  // places give 200, while a first call with 10 gives 64.
  if (!crowd_ || needed > capacity_) Reset(std::max(needed * 2, std::max(capacity_, 64)), agents);

  for (AgentSim& a : agents) {
    if (!a.poly) continue;
    const NavMeshAgent& def = *a.agent;
    dtCrowdAgentParams params{};
    params.radius = std::max(0.01f, def.radius);
    params.height = 2.0f;
    params.maxAcceleration = def.acceleration > 0 ? def.acceleration : 1000.0f;
    params.maxSpeed = def.isStopped ? 0.0f : std::max(0.0f, def.speed);
    params.collisionQueryRange = params.radius * 12;
    params.pathOptimizationRange = params.radius * 30;
    params.separationWeight = 2.0f;
    params.updateFlags = avoidance_ ? DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION |
                                          DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO
                                    : DT_CROWD_SEPARATION;
    if (a.crowd < 0) {
      float pos[3] = {a.position.x, a.position.y, a.position.z};
      a.crowd = crowd_->addAgent(pos, &params);
      if (a.crowd < 0) continue;
      sent_[a.crowd] = Sent{params.maxSpeed, params.radius, params.maxAcceleration};
    } else {
      Sent& s = sent_[a.crowd];
      // The other parameters follow from the radius or stay fixed, so these three tell whether
      // anything changed.
      if (s.speed != params.maxSpeed || s.radius != params.radius || s.acceleration != params.maxAcceleration) {
        crowd_->updateAgentParameters(a.crowd, &params);
        s = Sent{params.maxSpeed, params.radius, params.maxAcceleration};
      }
    }
    if (a.crowdTargetDirty) {
      a.crowdTargetDirty = false;
      glm::vec3 target;
      NavPolyRef ref = a.route ? mesh_.Locate(a.route->destination(), 0.5f, &target) : 0;
      if (ref) {
        float t[3] = {target.x, target.y, target.z};
        crowd_->requestMoveTarget(a.crowd, ref, t);
      } else {
        crowd_->resetMoveTarget(a.crowd);
      }
    }
  }

  crowd_->update(dt, nullptr);

  const float invDt = 1.0f / dt;
  for (AgentSim& a : agents) {
    if (a.crowd < 0) continue;
    const dtCrowdAgent* ag = crowd_->getAgent(a.crowd);
    glm::vec3 p(ag->npos[0], ag->npos[1], ag->npos[2]);
    // Taken from the distance moved, so it must come before position is overwritten.
    a.velocity = (p - a.position) * invDt;
    a.position = p;
    a.steer = glm::vec2(ag->vel[0], ag->vel[2]);
    if (NavPolyRef first = ag->corridor.getFirstPoly()) a.poly = first;
    float rest = 0;
    glm::vec3 at = p;
    for (int k = 0; k < ag->ncorners; ++k) {
      glm::vec3 c(ag->cornerVerts[k * 3], ag->cornerVerts[k * 3 + 1], ag->cornerVerts[k * 3 + 2]);
      rest += glm::distance(at, c);
      at = c;
    }
    // Detour keeps only the next few corners. When the last one is not the destination, the rest
    // counts as a straight line, so remaining can be shorter than the real walk.
    if (ag->ncorners > 0 && !(ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END))
      rest += glm::distance(at, glm::vec3(ag->targetPos[0], ag->targetPos[1], ag->targetPos[2]));
    a.remaining = a.route ? rest : 0;
    a.hasPath = a.route != nullptr && ag->targetState == DT_CROWDAGENT_TARGET_VALID;
  }
}

}  // namespace mamori

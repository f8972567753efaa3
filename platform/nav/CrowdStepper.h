#pragma once
// The agents' step done by DetourCrowd instead of shared routes: each agent
// gets its own path corridor, with DetourCrowd's obstacle avoidance or its
// separation only. Kept to compare against the game's way; owned by the
// Navigation service while it runs in a crowd mode.
#include <vector>

#include "platform/nav/NavMesh.h"

class dtCrowd;

namespace mamori {

struct AgentSim;

class CrowdStepper {
 public:
  CrowdStepper(const NavMesh& mesh, bool avoidance);
  ~CrowdStepper();
  CrowdStepper(const CrowdStepper&) = delete;
  CrowdStepper& operator=(const CrowdStepper&) = delete;

  // Adds the agents it has not seen, passes on their settings and
  // destinations, steps the crowd and reads positions back into the agents.
  void Step(std::vector<AgentSim>& agents, float dt);
  void Remove(AgentSim& agent);

 private:
  void Reset(int capacity, std::vector<AgentSim>& agents);

  const NavMesh& mesh_;
  bool avoidance_;
  int capacity_ = 0;
  dtCrowd* crowd_ = nullptr;
  struct Sent {
    float speed = -1, radius = -1, acceleration = -1;
  };
  std::vector<Sent> sent_;  // settings last given, per crowd index
};

}  // namespace mamori

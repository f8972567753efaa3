#include "platform/nav/Navigation.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Maths.h"
#include "platform/nav/CrowdStepper.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/RouteField.h"

namespace mamori {
namespace {

// Neighbours are seen within this many times their combined radii.
constexpr float kAvoidRange = 1.25f;
// Steering weights, in units of the agent's speed: away from neighbours, and
// to the side when one comes the other way (each to its own left, so two that
// meet head-on pass instead of pushing forever) or is caught up with (to the
// side it is already on, so the faster walks past instead of behind).
constexpr float kSeparationWeight = 0.6f;
constexpr float kSideWeight = 0.8f;
// A neighbour ahead that goes on at less than this share of the agent's speed is passed.
constexpr float kOvertakeShare = 0.9f;
// Overlaps are undone this far per step, at most this share of the radius.
constexpr float kPushShare = 0.5f;
constexpr float kMaxPushOfRadius = 0.5f;
constexpr float kArrived = 1e-3f;
// Neighbour searches stop after this many; past it a jam is all overlap anyway.
constexpr int kMaxNeighbours = 32;
// With this many within one grid cell, the ring beyond is not searched and
// only those count.
constexpr int kEnoughClose = 6;
// A crowd this big looks at its neighbours every fourth step instead of every
// other, and one of it that touches another waits for its turn like the rest:
// a battle's few dozen are never this many, a horde of hundreds stays affordable.
constexpr int kLargeCrowd = 256;
// A frame longer than this is stepped in parts, at most this many: a frame
// at 60 Hz and its jitter is one step, one at 2x is two.
constexpr float kMaxStep = 1.25f / 60;
constexpr int kMaxSteps = 4;
// Routes no agent uses are dropped past this many.
constexpr size_t kMaxRoutes = 32;
// How far from the mesh an agent may be placed and still find it.
constexpr float kPlaceRadius = 2.0f;

// A fixed direction for two agents on the same spot, opposite for each of the pair.
glm::vec2 Spread(int i, int j) {
  int lo = std::min(i, j), hi = std::max(i, j);
  float t = static_cast<float>(lo) * 0.7548777f + static_cast<float>(hi) * 0.5698403f;
  float a = (t - std::floor(t)) * 6.2831853f;
  glm::vec2 v(maths::Cos(a), maths::Sin(a));
  return i < j ? v : -v;
}

glm::vec3 ReadPosition(const Transform& t) { return t.parent() ? t.position() : t.localPosition(); }

}  // namespace

Navigation::Navigation(Engine& engine) : engine_(engine) {
  engine.AddPhaseHook(Phase::Navigation, [this] { Step(engine_.time().deltaTime()); });
}

Navigation::~Navigation() = default;

void Navigation::SetMesh(const NavMesh* mesh) {
  if (mesh == mesh_) return;
  mesh_ = mesh;
  routes_.clear();
  crowd_.reset();
  for (AgentSim& a : sims_) {
    a.route.reset();
    a.poly = 0;
    a.clearPoly = 0;  // another mesh's polygons may reuse the refs
    a.placed = false;
    a.crowd = -1;
    a.hasPath = false;
    if (mesh_ && a.agent->hasDestination()) RouteChanged(a);
  }
}

void Navigation::SetMode(NavMode mode) {
  if (mode == mode_) return;
  mode_ = mode;
  crowd_.reset();
  for (AgentSim& a : sims_) {
    a.crowd = -1;
    a.steer = glm::vec2(0);
    a.separated = false;
  }
}

std::shared_ptr<RouteField> Navigation::Route(const glm::vec3& destination) {
  if (!mesh_) return nullptr;
  std::pair<int, int> key(static_cast<int>(std::lround(destination.x * 20)),
                          static_cast<int>(std::lround(destination.z * 20)));
  auto it = routes_.find(key);
  if (it != routes_.end()) return it->second->valid() ? it->second : nullptr;
  if (routes_.size() >= kMaxRoutes)
    for (auto r = routes_.begin(); r != routes_.end();) r = r->second.use_count() == 1 ? routes_.erase(r) : ++r;
  auto route = std::make_shared<RouteField>(*mesh_, destination, kRouteCellSize);
  routes_.emplace(key, route);
  if (!route->valid()) {
    engine_.log().Warning("navigation: destination (" + std::to_string(destination.x) + ", " +
                          std::to_string(destination.z) + ") is not near the mesh of " + mesh_->source());
    return nullptr;
  }
  return route;
}

bool Navigation::Prewarm(const glm::vec3& destination) {
  auto route = Route(destination);
  if (!route) return false;
  route->SolveAll();
  return true;
}

int Navigation::Register(NavMeshAgent* agent) {
  int id;
  if (!freeIds_.empty()) {
    id = freeIds_.back();
    freeIds_.pop_back();
  } else {
    id = static_cast<int>(indexOf_.size());
    indexOf_.push_back(-1);
  }
  indexOf_[static_cast<size_t>(id)] = static_cast<int>(sims_.size());
  AgentSim& sim = sims_.emplace_back();
  sim.agent = agent;
  sim.transform = &agent->transform();
  sim.id = id;
  if (mesh_ && agent->hasDestination()) RouteChanged(sim);
  return id;
}

void Navigation::Unregister(int id) {
  AgentSim* sim = Find(id);
  if (!sim) return;
  if (crowd_) crowd_->Remove(*sim);
  const int index = IndexOf(id);
  if (static_cast<size_t>(index) + 1 != sims_.size()) {
    sims_[static_cast<size_t>(index)] = std::move(sims_.back());
    indexOf_[static_cast<size_t>(sims_[static_cast<size_t>(index)].id)] = index;
    sims_[static_cast<size_t>(index)].separated = false;  // its neighbours were kept under its old index
  }
  sims_.pop_back();
  indexOf_[static_cast<size_t>(id)] = -1;
  freeIds_.push_back(id);
}

int Navigation::IndexOf(int id) const {
  if (id < 0 || static_cast<size_t>(id) >= indexOf_.size()) return -1;
  return indexOf_[static_cast<size_t>(id)];
}

AgentSim* Navigation::Find(int id) {
  const int index = IndexOf(id);
  return index < 0 ? nullptr : &sims_[static_cast<size_t>(index)];
}

const AgentSim* Navigation::Sim(int id) const {
  const int index = IndexOf(id);
  return index < 0 ? nullptr : &sims_[static_cast<size_t>(index)];
}

void Navigation::DestinationChanged(int id) {
  if (AgentSim* sim = Find(id)) RouteChanged(*sim);
}

void Navigation::RouteChanged(AgentSim& sim) {
  sim.route = sim.agent->hasDestination() ? Route(sim.agent->destination()) : nullptr;
  sim.hasPath = sim.route != nullptr;
  sim.partial = false;
  sim.crowdTargetDirty = true;
}

void Navigation::ResetPath(int id) {
  AgentSim* sim = Find(id);
  if (!sim) return;
  sim->hasPath = false;
  sim->partial = false;
  sim->remaining = 0;
  sim->route.reset();
  sim->crowdTargetDirty = true;
}

bool Navigation::Warp(int id, const glm::vec3& position) {
  AgentSim* sim = Find(id);
  if (!sim || !mesh_) return false;
  if (crowd_) crowd_->Remove(*sim);
  Place(*sim, position);
  sim->steer = glm::vec2(0);
  sim->velocity = glm::vec3(0);
  Write(*sim);
  sim->crowdTargetDirty = true;
  return sim->poly != 0;
}

void Navigation::Place(AgentSim& sim, const glm::vec3& position) {
  sim.placed = true;  // tried: a failure is not retried until the object moves
  sim.separated = false;
  sim.poly = 0;
  sim.position = position;
  if (!mesh_) return;
  glm::vec3 onMesh;
  NavPolyRef poly = mesh_->Locate(position, kPlaceRadius, &onMesh);
  if (!poly) return;
  sim.poly = poly;
  sim.position = onMesh;
}

void Navigation::Sync(AgentSim& sim) {
  glm::vec3 p = ReadPosition(*sim.transform);
  sim.updateRotation = sim.agent->updateRotation;
  if (!sim.placed || p != sim.written) {
    Place(sim, p);
    sim.steer = glm::vec2(0);
    if (sim.crowd >= 0 && crowd_) crowd_->Remove(sim);
    Write(sim);
  }
  if (sim.agent->hasDestination() && !sim.route && mesh_) RouteChanged(sim);
}

void Navigation::Write(AgentSim& sim) {
  Transform& t = *sim.transform;
  if (sim.poly) t.SetPosition(sim.position);
  sim.written = ReadPosition(t);
  if (sim.updateRotation && glm::dot(sim.steer, sim.steer) > 1e-8f) {
    float yaw = maths::Atan2(sim.steer.x, sim.steer.y);
    t.SetRotation(maths::AngleAxis(yaw, glm::vec3(0, 1, 0)));
  }
}

void Navigation::Step(float dt) {
  if (!(dt > 0) || !mesh_ || sims_.empty()) return;
  if (mode_ == NavMode::Field) {
    // A long frame (2x, a slow device) moves agents farther into each other
    // than one push undoes: in parts, the crowd keeps apart as at 1x.
    const int steps = std::clamp(static_cast<int>(std::ceil(dt / kMaxStep)), 1, kMaxSteps);
    for (int k = 0; k < steps; ++k) StepField(dt / static_cast<float>(steps));
    return;
  }
  if (!crowd_) crowd_ = std::make_unique<CrowdStepper>(*mesh_, mode_ == NavMode::CrowdAvoidance);
  for (AgentSim& a : sims_) Sync(a);
  crowd_->Step(sims_, dt);
  for (AgentSim& a : sims_) Write(a);
}

void Navigation::StepField(float dt) {
  ++step_;
  StepStats stats;
  stats.agents = static_cast<int>(sims_.size());
  Gather();
  Steer(dt, stats);
  Move(dt, stats);
  stats_ = stats;
}

// A crowd's agents and transforms lie all over memory: ask for those a few
// agents ahead while this one is worked on (the line each step uses: both
// classes are aligned to lines and keep those fields in their second).
void Navigation::PrefetchAhead(int i, int n) const {
  constexpr int kAhead = 4;
  if (i + kAhead >= n) return;
  const AgentSim& ahead = sims_[static_cast<size_t>(i + kAhead)];
  __builtin_prefetch(reinterpret_cast<const char*>(ahead.transform) + 64);
  __builtin_prefetch(reinterpret_cast<const char*>(ahead.agent) + 64);
}

void Navigation::Gather() {
  const int n = static_cast<int>(sims_.size());
  pos_.resize(n);
  vel_.resize(n);
  next_.resize(n);
  nextVel_.resize(n);
  radius_.resize(n);
  seen_.resize(static_cast<size_t>(n) * kMaxNeighbours);
  float maxRadius = 0.05f;
  newcomers_.clear();
  for (int i = 0; i < n; ++i) {
    AgentSim& a = sims_[i];
    PrefetchAhead(i, n);
    Sync(a);
    if (!a.separated) newcomers_.push_back(i);
    const NavMeshAgent& def = *a.agent;
    a.speed = std::max(0.0f, def.speed);
    a.acceleration = def.acceleration;
    a.stoppingDistance = def.stoppingDistance;
    a.isStopped = def.isStopped;
    pos_[i] = glm::vec2(a.position.x, a.position.z);
    vel_[i] = a.steer;
    radius_[i] = std::max(0.0f, def.radius);
    maxRadius = std::max(maxRadius, radius_[i]);
  }
  const glm::vec3 lo = mesh_->boundsMin(), hi = mesh_->boundsMax();
  // Two rings of cells reach the widest range at which neighbours matter.
  gridCell_ = maxRadius * kAvoidRange;
  grid_.Build(pos_.data(), vel_.data(), radius_.data(), n, glm::vec2(lo.x, lo.z), glm::vec2(hi.x - lo.x, hi.z - lo.z),
              gridCell_);
  // Those around one that was just placed (or moved in the array) have not
  // seen it: they look this step, so that both of a pair push.
  const int* slotAgent = grid_.agents();
  for (int c : newcomers_)
    grid_.ForEachRun(pos_[static_cast<size_t>(c)], -1, 2, [&](int begin, int end) {
      for (int k = begin; k < end; ++k) sims_[static_cast<size_t>(slotAgent[k])].separated = false;
    });
}

void Navigation::Steer(float dt, StepStats& stats) {
  const int n = static_cast<int>(sims_.size());
  const float* slotX = grid_.xs();
  const float* slotZ = grid_.zs();
  const float* slotRadius = grid_.radii();
  const glm::vec2* slotVelocity = grid_.velocities();
  const int* slotAgent = grid_.agents();
  const float gridCell = gridCell_;
  const float wallClearance = mesh_->agentRadius();
  const int lookMask = n >= kLargeCrowd ? 3 : 1;
  struct {
    float dx[kMaxNeighbours], dz[kMaxNeighbours], dist2[kMaxNeighbours], minDist[kMaxNeighbours];
    float vx[kMaxNeighbours], vz[kMaxNeighbours];
    float pushScale[kMaxNeighbours], awayScale[kMaxNeighbours], side[kMaxNeighbours];
    float sideSign[kMaxNeighbours], ax[kMaxNeighbours], az[kMaxNeighbours];
    int slot[kMaxNeighbours];
  } nb;

  // Every agent decides from the same snapshot; moves are applied after.
  constexpr int kRouteAhead = 8;
  for (int i = 0; i < n; ++i) {
    AgentSim& a = sims_[i];
    if (i + kRouteAhead < n) {
      const AgentSim& ahead = sims_[static_cast<size_t>(i + kRouteAhead)];
      if (ahead.route) ahead.route->Prefetch(pos_[static_cast<size_t>(i + kRouteAhead)]);
    }
    const glm::vec2 p = pos_[i];
    const float speed = a.speed;
    glm::vec2 desired(0), dir(0);
    float toTarget = 0;  // to the point steered at, when it ends the route
    bool ends = false, arrived = false;
    if (a.route && a.poly) {
      const RouteField::Cell& cell = a.route->At(p);
      glm::vec2 target = cell.waypoint;
      switch (cell.state) {
        case RouteField::CellState::Final:
          target = glm::vec2(a.route->destination().x, a.route->destination().z);
          [[fallthrough]];
        case RouteField::CellState::Partial:
          ends = true;
          [[fallthrough]];
        case RouteField::CellState::Corner: {
          glm::vec2 d = target - p;
          float len = std::sqrt(glm::dot(d, d));
          a.remaining = len + cell.rest;
          a.partial = cell.state == RouteField::CellState::Partial;
          a.hasPath = true;
          float left = a.remaining - a.stoppingDistance;
          if (len > 1e-6f) dir = d / len;
          arrived = ends && left <= kArrived;
          if (!a.isStopped && left > kArrived && len > 1e-6f) {
            float s = speed;
            if (ends && a.acceleration > 0) s = std::min(s, std::sqrt(2 * a.acceleration * left));
            desired = dir * s;
            toTarget = ends ? left : 0;
          }
          break;
        }
        default:
          a.hasPath = false;
          a.remaining = 0;
          break;
      }
    }

    glm::vec2 push(0), away(0);
    float side = 0;
    const float ri = radius_[i];
    const bool steering = glm::dot(desired, desired) > 0;
    const glm::vec2 leftHand(-dir.y, dir.x);
    // Level of detail: an agent looks at its neighbours every other step (half
    // the crowd each step; a quarter in a large crowd) and keeps steering away
    // and to the side as it last chose in between; in a battle's crowd one
    // that touches another looks every step until it is free. Overlaps are
    // undone every step, against the neighbours it saw when it last looked: a
    // push left for a later step lets a pair sink into each other, and the
    // two of a pair pushing on different steps saw-tooth instead of settling.
    const bool turn = ((a.id + static_cast<int>(step_ & 3)) & lookMask) == 0;
    const bool fresh = !a.separated || turn || (a.touching && n < kLargeCrowd);
    int* seen = &seen_[static_cast<size_t>(i) * kMaxNeighbours];
    if (fresh) {
      // Neighbours within reach, nearest cells first. In a jam the search stops
      // at the 3x3 block once enough are close, so its cost stays bounded.
      // They are picked out without branches (in a crowd a branch per pair
      // mispredicts half the time) into short arrays of all that the rest
      // reads of them, so that each later pass over them is a plain loop the
      // compiler does four at a time; the sums stay in order.
      const float cell2 = gridCell * gridCell;
      int found = 0, close = 0;
      const int self = grid_.slotOf(i);
      auto gather = [&](int begin, int end) {
        if (end - begin > kMaxNeighbours - found) end = begin + (kMaxNeighbours - found);
        for (int k = begin; k < end; ++k) {
          const float dx = p.x - slotX[k], dz = p.y - slotZ[k];
          float dist2 = dx * dx + dz * dz;
          const float minDist = ri + slotRadius[k];
          float range = minDist * kAvoidRange;
          bool near = (dist2 < range * range) & (k != self);
          nb.slot[found] = k;
          nb.dx[found] = dx;
          nb.dz[found] = dz;
          nb.dist2[found] = dist2;
          nb.minDist[found] = minDist;
          nb.vx[found] = slotVelocity[k].x;
          nb.vz[found] = slotVelocity[k].y;
          found += near;
          close += near & (dist2 <= cell2);
        }
      };
      grid_.ForEachRun(p, -1, 1, gather);
      // All within one cell are seen now; farther ones matter while few are that close.
      if (close < kEnoughClose) {
        grid_.ForEachRun(p, 1, 2, gather);
      } else {
        // In a jam only the close ones count, so the work stays the same however dense it gets.
        int kept = 0;
        for (int k = 0; k < found; ++k) {
          nb.slot[kept] = nb.slot[k];
          nb.dx[kept] = nb.dx[k];
          nb.dz[kept] = nb.dz[k];
          nb.dist2[kept] = nb.dist2[k];
          nb.minDist[kept] = nb.minDist[k];
          nb.vx[kept] = nb.vx[k];
          nb.vz[kept] = nb.vz[k];
          kept += nb.dist2[k] <= cell2;
        }
        found = kept;
      }
      for (int k = 0; k < found; ++k)
        if (nb.dist2[k] < 1e-10f) {  // on the same spot
          const glm::vec2 d = Spread(i, slotAgent[nb.slot[k]]) * 1e-5f;
          nb.dx[k] = d.x;
          nb.dz[k] = d.y;
          nb.dist2[k] = 1e-10f;
        }
      const float passSpeed = speed * kOvertakeShare;
      const float steers = steering ? 1.0f : 0.0f;
      for (int k = 0; k < found; ++k) {
        const float dx = nb.dx[k], dz = nb.dz[k], minDist = nb.minDist[k];
        const float along = dir.x * dx + dir.y * dz;             // < 0: the neighbour is ahead
        const float across = leftHand.x * dx + leftHand.y * dz;  // > 0: this agent is on its left
        const float theirs = nb.vx[k] * dir.x + nb.vz[k] * dir.y;
        // Which case holds is a coin toss in a crowd: each is 1 or 0, picked by
        // selects, never by branches.
        const float ahead = along < 0 ? steers : 0.0f;
        const float oncoming = theirs < 0 ? ahead : 0.0f;
        // Caught up with: ahead, not coming, slower, and in the way.
        const float pass = theirs < passSpeed && std::abs(across) < minDist ? ahead - oncoming : 0.0f;
        nb.sideSign[k] = oncoming + pass * std::copysign(1.0f, across);
        // One being passed does not hold the agent back, it only keeps it to the side.
        nb.ax[k] = dx + (leftHand.x * across - dx) * pass;
        nb.az[k] = dz + (leftHand.y * across - dz) * pass;
      }
      stats.neighbours += found;
      const float invSpan = 1.0f / std::max(2 * ri * (kAvoidRange - 1), 1e-4f);
      for (int k = 0; k < found; ++k) {
        float dist = std::sqrt(nb.dist2[k]);
        float inv = 1.0f / dist;
        float over = std::max(0.0f, nb.minDist[k] - dist) * kPushShare * inv;
        float w = std::min(1.0f, (nb.minDist[k] * kAvoidRange - dist) * invSpan);
        nb.pushScale[k] = over;
        nb.awayScale[k] = w * inv;
        nb.side[k] = nb.sideSign[k] * w;
      }
      for (int k = 0; k < found; ++k) {
        push += glm::vec2(nb.dx[k], nb.dz[k]) * nb.pushScale[k];
        away += glm::vec2(nb.ax[k], nb.az[k]) * nb.awayScale[k];
        side += nb.side[k];
      }
      for (int k = 0; k < found; ++k) seen[k] = slotAgent[nb.slot[k]];
      a.touching = glm::dot(push, push) > 0;
      a.away = away;
      a.side = side;
      a.neighbours = found;
      a.separated = true;
    } else {
      away = a.away;
      side = a.side;
      stats.neighbours += a.neighbours;
      // Those that touch it are picked out without branches as above (the
      // slot here holds the agent), then pushed from: only they need a root.
      int touching = 0;
      for (int k = 0; k < a.neighbours; ++k) {
        const int seenAgent = seen[k];
        const bool other = (seenAgent < n) & (seenAgent != i);  // not left since, nor this one moved into its place
        const int j = other ? seenAgent : i;
        const float dx = p.x - pos_[static_cast<size_t>(j)].x, dz = p.y - pos_[static_cast<size_t>(j)].y;
        const float minDist = ri + radius_[static_cast<size_t>(j)];
        const float dist2 = dx * dx + dz * dz;
        nb.slot[touching] = j;
        nb.dx[touching] = dx;
        nb.dz[touching] = dz;
        nb.dist2[touching] = dist2;
        nb.minDist[touching] = minDist;
        touching += (dist2 < minDist * minDist) & other;
      }
      for (int k = 0; k < touching; ++k) {
        glm::vec2 d(nb.dx[k], nb.dz[k]);
        float dist2 = nb.dist2[k];
        if (dist2 < 1e-10f) {  // on the same spot
          d = Spread(i, nb.slot[k]) * 1e-5f;
          dist2 = 1e-10f;
        }
        const float dist = std::sqrt(dist2);
        push += d * ((nb.minDist[k] - dist) * kPushShare / dist);
      }
      a.touching = glm::dot(push, push) > 0;
    }
    if (steering) {
      desired += (away * kSeparationWeight + leftHand * (side * kSideWeight)) * speed;
      float len2 = glm::dot(desired, desired);
      if (len2 > speed * speed) desired *= speed / std::sqrt(len2);
    }
    float pushLen2 = glm::dot(push, push), maxPush = ri * kMaxPushOfRadius;
    if (pushLen2 > maxPush * maxPush) push *= maxPush / std::sqrt(pushLen2);

    glm::vec2 v = desired;
    if (a.acceleration > 0) {
      glm::vec2 dv = desired - vel_[i];
      float dvLen2 = glm::dot(dv, dv), maxDv = a.acceleration * dt;
      if (dvLen2 > maxDv * maxDv) dv *= maxDv / std::sqrt(dvLen2);
      v = vel_[i] + dv;
    }
    // The mesh keeps its own clearance from walls; a wider agent keeps the
    // rest itself: it slides along a wall closer than its radius and is put back out.
    if (ri > wallClearance + 1e-4f && a.poly) {
      const float extra = ri - wallClearance;
      glm::vec2 fromWall;
      const float dist = mesh_->DistanceToWall(a.poly, a.position, extra, &fromWall);
      if (dist < extra) {
        const float into = glm::dot(v, fromWall);
        if (into < 0) v -= fromWall * into;
        push += fromWall * (extra - dist);
      }
    }
    if (arrived || (!steering && glm::dot(v, v) < 1e-6f)) v = glm::vec2(0);
    glm::vec2 move = v * dt;
    if (toTarget > 0) {
      float moveLen2 = glm::dot(move, move);
      if (moveLen2 > toTarget * toTarget) move *= toTarget / std::sqrt(moveLen2);
    }
    next_[i] = p + move + push;
    nextVel_[i] = v;
  }
}

void Navigation::Move(float dt, StepStats& stats) {
  const int n = static_cast<int>(sims_.size());
  const float invDt = 1.0f / dt;
  for (int i = 0; i < n; ++i) {
    AgentSim& a = sims_[i];
    PrefetchAhead(i, n);
    if (!a.poly) continue;
    glm::vec3 from = a.position;
    glm::vec3 to(next_[i].x, from.y, next_[i].y);
    const glm::vec2 off = next_[i] - a.clearCenter;
    if (a.clearPoly != a.poly || glm::dot(off, off) >= a.clearRadius2) {
      const float clearance = mesh_->InsideClearance(a.poly, next_[i]);
      if (clearance > 0) {
        a.clearCenter = next_[i];
        a.clearRadius2 = clearance * clearance;
        a.clearPoly = a.poly;
      } else {
        a.clearRadius2 = -1;
        if (clearance < 0) {  // on the outline itself the polygon still holds it
          ++stats.polygonChanges;
          NavPolyRef poly = mesh_->MoveAlong(a.poly, from, to, &to);
          if (poly != a.poly) {
            a.poly = poly;
            to.y = mesh_->HeightAt(poly, to);
          }
        }
      }
    }
    a.position = to;
    a.velocity = (to - from) * invDt;
    a.steer = nextVel_[i];
    Write(a);
  }
}

}  // namespace mamori

#include "platform/nav/Navigation.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/GameObject.h"
#include "platform/nav/CrowdStepper.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/RouteField.h"

namespace mamori {
namespace {

// Neighbours are seen within this many times their combined radii.
constexpr float kAvoidRange = 1.25f;
// Steering weights, in units of the agent's speed: away from neighbours, and
// to the side (each agent to its own left) when one comes the other way, so two
// that meet head-on pass instead of pushing forever.
constexpr float kSeparationWeight = 0.6f;
constexpr float kSideWeight = 0.8f;
// Overlaps are undone this far per step, at most this share of the radius.
constexpr float kPushShare = 0.5f;
constexpr float kMaxPushOfRadius = 0.5f;
constexpr float kArrived = 1e-3f;
// Neighbour searches stop after this many; past it a jam is all overlap anyway.
constexpr int kMaxNeighbours = 32;
// With this many within one grid cell, the ring beyond is not searched and
// only those count.
constexpr int kEnoughClose = 6;
// Routes no agent uses are dropped past this many.
constexpr size_t kMaxRoutes = 32;
// How far from the mesh an agent may be placed and still find it.
constexpr float kPlaceRadius = 2.0f;

// A fixed direction for two agents on the same spot, opposite for each of the pair.
glm::vec2 Spread(int i, int j) {
  int lo = std::min(i, j), hi = std::max(i, j);
  float t = static_cast<float>(lo) * 0.7548777f + static_cast<float>(hi) * 0.5698403f;
  float a = (t - std::floor(t)) * 6.2831853f;
  glm::vec2 v(std::cos(a), std::sin(a));
  return i < j ? v : -v;
}

glm::vec3 ReadPosition(const Transform& t) { return t.parent() ? t.position() : t.localPosition(); }

}  // namespace

Navigation::Navigation(Engine& engine) : engine_(engine) {
  engine.AddPhaseHook(Phase::Navigation, [this] { Step(engine_.time().deltaTime()); });
}

Navigation::~Navigation() {
  for (NavMeshAgent* a : agents_) a->slot_ = -1;
}

void Navigation::SetMesh(const NavMesh* mesh) {
  if (mesh == mesh_) return;
  mesh_ = mesh;
  routes_.clear();
  crowd_.reset();
  for (NavMeshAgent* a : agents_) {
    a->route_.reset();
    a->poly_ = 0;
    a->placed_ = false;
    a->crowd_ = -1;
    a->hasPath_ = false;
    if (mesh_ && a->hasDestination_) DestinationChanged(a);
  }
}

void Navigation::SetMode(NavMode mode) {
  if (mode == mode_) return;
  mode_ = mode;
  crowd_.reset();
  for (NavMeshAgent* a : agents_) {
    a->crowd_ = -1;
    a->steer_ = glm::vec2(0);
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

void Navigation::Register(NavMeshAgent* agent) {
  agent->slot_ = static_cast<int>(agents_.size());
  agent->placed_ = false;
  agent->crowd_ = -1;
  agents_.push_back(agent);
}

void Navigation::Unregister(NavMeshAgent* agent) {
  int slot = agent->slot_;
  if (slot < 0) return;
  if (crowd_) crowd_->Remove(agent);
  agents_[slot] = agents_.back();
  agents_[slot]->slot_ = slot;
  agents_.pop_back();
  agent->slot_ = -1;
}

void Navigation::DestinationChanged(NavMeshAgent* agent) {
  agent->route_ = Route(agent->destination_);
  agent->hasPath_ = agent->route_ != nullptr;
  agent->partial_ = false;
  agent->crowdTargetDirty_ = true;
}

void Navigation::Place(NavMeshAgent* agent, const glm::vec3& position) {
  agent->placed_ = true;  // tried: a failure is not retried until the object moves
  agent->poly_ = 0;
  agent->position_ = position;
  if (!mesh_) return;
  glm::vec3 onMesh;
  NavPolyRef poly = mesh_->Locate(position, kPlaceRadius, &onMesh);
  if (!poly) return;
  agent->poly_ = poly;
  agent->position_ = onMesh;
}

void Navigation::Sync(NavMeshAgent* agent) {
  glm::vec3 p = ReadPosition(agent->transform());
  if (!agent->placed_ || p != agent->written_) {
    Place(agent, p);
    agent->steer_ = glm::vec2(0);
    if (agent->crowd_ >= 0 && crowd_) crowd_->Remove(agent);
    Write(agent);
  }
  if (agent->hasDestination_ && !agent->route_ && mesh_) DestinationChanged(agent);
}

void Navigation::Write(NavMeshAgent* agent) {
  Transform& t = agent->transform();
  if (agent->poly_) t.SetPosition(agent->position_);
  agent->written_ = ReadPosition(t);
  if (agent->updateRotation && glm::dot(agent->steer_, agent->steer_) > 1e-8f) {
    float yaw = std::atan2(agent->steer_.x, agent->steer_.y);
    t.SetRotation(glm::angleAxis(yaw, glm::vec3(0, 1, 0)));
  }
}

void Navigation::Step(float dt) {
  if (!(dt > 0) || !mesh_ || agents_.empty()) return;
  if (mode_ == NavMode::Field) {
    StepField(dt);
    return;
  }
  if (!crowd_) crowd_ = std::make_unique<CrowdStepper>(*mesh_, mode_ == NavMode::CrowdAvoidance);
  for (size_t i = 0; i < agents_.size(); ++i) Sync(agents_[i]);
  crowd_->Step(agents_, dt);
  for (NavMeshAgent* a : agents_) Write(a);
}

void Navigation::StepField(float dt) {
  const int n = static_cast<int>(agents_.size());
  StepStats stats;
  stats.agents = n;
  pos_.resize(n);
  vel_.resize(n);
  next_.resize(n);
  nextVel_.resize(n);
  radius_.resize(n);
  float maxRadius = 0.05f;
  for (int i = 0; i < n; ++i) {
    NavMeshAgent* a = agents_[i];
    Sync(a);
    pos_[i] = glm::vec2(a->position_.x, a->position_.z);
    vel_[i] = a->steer_;
    radius_[i] = std::max(0.0f, a->radius);
    maxRadius = std::max(maxRadius, radius_[i]);
  }
  const glm::vec3 lo = mesh_->boundsMin(), hi = mesh_->boundsMax();
  // Two rings of cells reach the widest range at which neighbours matter.
  const float gridCell = maxRadius * kAvoidRange;
  grid_.Build(pos_.data(), vel_.data(), radius_.data(), n, glm::vec2(lo.x, lo.z), glm::vec2(hi.x - lo.x, hi.z - lo.z),
              gridCell);
  const AgentGrid::Slot* slots = grid_.slots();
  struct {
    float dx[kMaxNeighbours], dz[kMaxNeighbours], dist2[kMaxNeighbours], minDist[kMaxNeighbours];
    float pushScale[kMaxNeighbours], awayScale[kMaxNeighbours], side[kMaxNeighbours];
    bool oncoming[kMaxNeighbours];
    int slot[kMaxNeighbours];
  } nb;

  // Every agent decides from the same snapshot; moves are applied after.
  for (int i = 0; i < n; ++i) {
    NavMeshAgent* a = agents_[i];
    const glm::vec2 p = pos_[i];
    const float speed = std::max(0.0f, a->speed);
    glm::vec2 desired(0), dir(0);
    float toTarget = 0;  // to the point steered at, when it ends the route
    bool ends = false, arrived = false;
    if (a->route_ && a->poly_) {
      const RouteField::Cell& cell = a->route_->At(p);
      glm::vec2 target = cell.waypoint;
      switch (cell.state) {
        case RouteField::CellState::Final:
          target = glm::vec2(a->route_->destination().x, a->route_->destination().z);
          [[fallthrough]];
        case RouteField::CellState::Partial:
          ends = true;
          [[fallthrough]];
        case RouteField::CellState::Corner: {
          glm::vec2 d = target - p;
          float len = std::sqrt(glm::dot(d, d));
          a->remaining_ = len + cell.rest;
          a->partial_ = cell.state == RouteField::CellState::Partial;
          a->hasPath_ = true;
          float left = a->remaining_ - a->stoppingDistance;
          if (len > 1e-6f) dir = d / len;
          arrived = ends && left <= kArrived;
          if (!a->isStopped && left > kArrived && len > 1e-6f) {
            float s = speed;
            if (ends && a->acceleration > 0) s = std::min(s, std::sqrt(2 * a->acceleration * left));
            desired = dir * s;
            toTarget = ends ? left : 0;
          }
          break;
        }
        default:
          a->hasPath_ = false;
          a->remaining_ = 0;
          break;
      }
    }

    glm::vec2 push(0), away(0);
    float side = 0;
    const float ri = radius_[i];
    const bool steering = glm::dot(desired, desired) > 0;
    // Neighbours within reach, nearest cells first. In a jam the search stops
    // at the 3x3 block once enough are close, so its cost stays bounded.
    // They are picked out without branches (in a crowd a branch per pair
    // mispredicts half the time) into short arrays, whose square roots and
    // divisions the compiler does four at a time; the sums stay in order.
    const float cell2 = gridCell * gridCell;
    int found = 0, close = 0;
    auto gather = [&](int begin, int end) {
      if (end - begin > kMaxNeighbours - found) end = begin + (kMaxNeighbours - found);
      for (int k = begin; k < end; ++k) {
        const AgentGrid::Slot& s = slots[k];
        glm::vec2 d = p - s.position;
        float dist2 = glm::dot(d, d);
        float range = (ri + s.radius) * kAvoidRange;
        bool near = (dist2 < range * range) & (s.agent != i);
        nb.slot[found] = k;
        nb.dist2[found] = dist2;
        found += near;
        close += near & (dist2 <= cell2);
      }
    };
    grid_.ForEachRun(p, -1, 1, gather);
    // All within one cell are seen now; farther ones matter while few are that close.
    if (close < kEnoughClose) grid_.ForEachRun(p, 1, 2, gather);
    // In a jam only the close ones count, so the work stays the same however dense it gets.
    const float keep2 = close >= kEnoughClose ? cell2 : INFINITY;
    int kept = 0;
    for (int k = 0; k < found; ++k) {
      const AgentGrid::Slot& s = slots[nb.slot[k]];
      float dist2 = nb.dist2[k];
      glm::vec2 d = p - s.position;
      if (dist2 < 1e-10f) {  // on the same spot
        d = Spread(i, s.agent) * 1e-5f;
        dist2 = 1e-10f;
      }
      nb.dx[kept] = d.x;
      nb.dz[kept] = d.y;
      nb.dist2[kept] = dist2;
      nb.minDist[kept] = ri + s.radius;
      nb.oncoming[kept] = steering & (glm::dot(dir, d) < 0) & (glm::dot(s.velocity, dir) < 0);
      kept += dist2 <= keep2;
    }
    found = kept;
    stats.neighbours += found;
    const float invSpan = 1.0f / std::max(2 * ri * (kAvoidRange - 1), 1e-4f);
    for (int k = 0; k < found; ++k) {
      float dist = std::sqrt(nb.dist2[k]);
      float inv = 1.0f / dist;
      float over = std::max(0.0f, nb.minDist[k] - dist) * kPushShare * inv;
      float w = std::min(1.0f, (nb.minDist[k] * kAvoidRange - dist) * invSpan);
      nb.pushScale[k] = over;
      nb.awayScale[k] = w * inv;
      nb.side[k] = nb.oncoming[k] ? w : 0.0f;
    }
    for (int k = 0; k < found; ++k) {
      push += glm::vec2(nb.dx[k], nb.dz[k]) * nb.pushScale[k];
      away += glm::vec2(nb.dx[k], nb.dz[k]) * nb.awayScale[k];
      side += nb.side[k];
    }
    if (steering) {
      glm::vec2 leftHand(-dir.y, dir.x);
      desired += (away * kSeparationWeight + leftHand * (side * kSideWeight)) * speed;
      float len2 = glm::dot(desired, desired);
      if (len2 > speed * speed) desired *= speed / std::sqrt(len2);
    }
    float pushLen2 = glm::dot(push, push), maxPush = ri * kMaxPushOfRadius;
    if (pushLen2 > maxPush * maxPush) push *= maxPush / std::sqrt(pushLen2);

    glm::vec2 v = desired;
    if (a->acceleration > 0) {
      glm::vec2 dv = desired - vel_[i];
      float dvLen2 = glm::dot(dv, dv), maxDv = a->acceleration * dt;
      if (dvLen2 > maxDv * maxDv) dv *= maxDv / std::sqrt(dvLen2);
      v = vel_[i] + dv;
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

  const float invDt = 1.0f / dt;
  for (int i = 0; i < n; ++i) {
    NavMeshAgent* a = agents_[i];
    if (!a->poly_) continue;
    glm::vec3 from = a->position_;
    glm::vec3 to(next_[i].x, from.y, next_[i].y);
    if (!mesh_->PolygonContains(a->poly_, next_[i])) {
      ++stats.polygonChanges;
      NavPolyRef poly = mesh_->MoveAlong(a->poly_, from, to, &to);
      if (poly != a->poly_) {
        a->poly_ = poly;
        to.y = mesh_->HeightAt(poly, to);
      }
    }
    a->position_ = to;
    a->velocity_ = (to - from) * invDt;
    a->steer_ = nextVel_[i];
    Write(a);
  }
  stats_ = stats;
}

}  // namespace mamori

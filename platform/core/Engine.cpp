/*
 * Drives a frame by running the world's and routines' own steps between hooks registered per
 * phase; hooks of one phase run in the order they were added.
 */
#include "platform/core/Engine.h"

#include <atomic>

namespace mamori {
namespace {
std::atomic<uint64_t> g_nextSerial{1};
}  // namespace

// Members are built in declaration order, so time_ and handles_ must stay declared before
// routines_, and routines_ before world_.
Engine::Engine(EngineConfig config)
    : serial_(g_nextSerial++),
      random_(config.seed),
      routines_(time_, handles_),
      world_(this, &routines_, handles_),
      scenes_(*this),
      resources_(*this) {
  log_.SetEcho(config.logEcho);
}

Engine::~Engine() {
  // Objects go first, so code that runs during their destruction can still reach the services.
  world_.DestroyAll();
  services_.clear();
}

void Engine::AddPhaseHook(Phase phase, std::function<void()> hook) {
  hooks_[static_cast<int>(phase)].push_back(std::move(hook));
}

void Engine::RunPhase(Phase phase) {
  auto& list = hooks_[static_cast<int>(phase)];
  for (size_t i = 0; i < list.size(); ++i) list[i]();
}

void Engine::Tick(double realDeltaSeconds) {
  time_.BeginFrame(realDeltaSeconds);
  world_.BeginFrame();
  {
    // Everything up to the end-of-frame destruction may run game code.
    World::ComponentCodeScope code(world_);
    RunPhase(Phase::Input);
    world_.RunStarts();
    world_.RunUpdates();
    routines_.Step();
    RunPhase(Phase::Tweens);
    RunPhase(Phase::Navigation);
    world_.RunLateUpdates();
  }
  world_.FlushDestroyed();
  scenes_.Step();
  RunPhase(Phase::Render);
}

}  // namespace mamori

#pragma once
// The engine: owns the world of objects, time, routines, scenes, templates,
// the random source, the clock and the log, and runs one frame per Tick.
// Frame order: input, Start, Update, routines, tweens, navigation,
// LateUpdate, end-of-frame destruction, scene switch, render. Components made
// during a frame start in the next one.
#include <functional>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/core/Handle.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Resources.h"
#include "platform/core/RoutineScheduler.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"

namespace mamori {

// Engine-wide parts that live beside the world (tweens, navigation, drawing),
// made on first use and ended after every object is gone.
class EngineService {
 public:
  virtual ~EngineService() = default;
};

enum class Phase { Input, Tweens, Navigation, Render, Count };

struct EngineConfig {
  uint64_t seed = 1;
  bool logEcho = true;
};

class Engine {
 public:
  explicit Engine(EngineConfig config = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  World& world() { return world_; }
  Time& time() { return time_; }
  const Time& time() const { return time_; }
  RoutineScheduler& routines() { return routines_; }
  SceneManager& scenes() { return scenes_; }
  Resources& resources() { return resources_; }
  Random& random() { return random_; }
  Log& log() { return log_; }
  Clock& clock() { return clock_; }
  // Unique per engine made in this process, so static caches can tell engines apart.
  uint64_t serial() const { return serial_; }

  // One frame; `realDeltaSeconds` is the real time since the last frame
  // (a fixed step in headless runs).
  void Tick(double realDeltaSeconds);

  void AddPhaseHook(Phase phase, std::function<void()> hook);

  template <class T>
  T& Service() {
    auto it = services_.find(typeid(T));
    if (it != services_.end()) return static_cast<T&>(*it->second);
    auto service = std::make_unique<T>(*this);
    T& ref = *service;
    services_.emplace(typeid(T), std::move(service));
    return ref;
  }
  template <class T>
  T* FindService() {
    auto it = services_.find(typeid(T));
    return it == services_.end() ? nullptr : static_cast<T*>(it->second.get());
  }

  // Shortcuts used all over the game.
  GameObject* Instantiate(const std::string& path, Transform* parent = nullptr) {
    return resources_.Instantiate(path, parent);
  }
  GameObject* Instantiate(const std::string& path, const glm::vec3& position,
                          const glm::quat& rotation = glm::quat(1, 0, 0, 0)) {
    return resources_.Instantiate(path, position, rotation);
  }
  void Destroy(GameObject* object, float delaySeconds = 0) { world_.Destroy(object, delaySeconds); }

 private:
  void RunPhase(Phase phase);

  uint64_t serial_;
  Log log_;
  Clock clock_;
  Random random_;
  Time time_;
  HandleTable handles_;
  RoutineScheduler routines_;
  World world_;
  SceneManager scenes_;
  Resources resources_;
  std::vector<std::function<void()>> hooks_[static_cast<int>(Phase::Count)];
  std::unordered_map<std::type_index, std::unique_ptr<EngineService>> services_;
};

}  // namespace mamori

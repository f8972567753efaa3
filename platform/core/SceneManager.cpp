/*
 * Replaces the loaded scene by freeing the world's scene objects and then running the builder
 * stored under the new name. LoadAsync queues an operation that Step counts forward by one a
 * frame, while LoadNow switches at once or, from component code, leaves a name for Step. Both
 * routes end in Switch, which looks the builder up without a check, so each route tests the name
 * first.
 */
#include "platform/core/SceneManager.h"

#include <utility>

#include "platform/core/Engine.h"
#include "platform/core/Quote.h"

namespace mamori {

void SceneManager::Register(const std::string& name, SceneBuilder builder) { builders_[name] = std::move(builder); }

std::vector<std::string> SceneManager::Names() const {
  std::vector<std::string> names;
  for (auto& [name, _] : builders_) names.push_back(name);
  return names;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadAsync(const std::string& name) {
  if (!Has(name)) return nullptr;
  auto op = std::make_shared<AsyncOperation>();
  op->sceneName = name;
  queue_.push_back(op);
  return op;
}

bool SceneManager::LoadNow(const std::string& name) {
  if (!Has(name)) return false;
  if (engine_.world().InComponentCode()) {
    engine_.log().Error("LoadNow of " + Quote(name) +
                        " asked from component code, which the switch could free while it runs; switching at the end "
                        "of the frame instead");
    deferredNow_ = name;
    return true;
  }
  Switch(name);
  return true;
}

void SceneManager::Step() {
  if (!deferredNow_.empty()) {
    // The name is cleared before the switch, so a LoadNow asked by a hook during it is kept for
    // the next Step.
    Switch(std::exchange(deferredNow_, {}));
    return;  // a running load goes on next frame
  }
  if (queue_.empty()) return;
  auto op = queue_.front();
  ++op->framesWaited;
  // With loadFrames_ at 3, progress reads 0.3, then 0.6, and the third Step switches.
  if (op->framesWaited < loadFrames_) {
    // Stays below 1 until the switch, like a real background load.
    op->progress = 0.9f * static_cast<float>(op->framesWaited) / static_cast<float>(loadFrames_);
    return;
  }
  queue_.pop_front();
  Switch(op->sceneName);
  op->progress = 1;
  op->isDone = true;
}

void SceneManager::Switch(const std::string& name) {
  World& world = engine_.world();
  world.UnloadSceneObjects();
  active_ = name;
  {
    World::BuildScope scope(world);
    builders_.at(name)(engine_);
  }
  world.NotifySceneLoaded(name);
  // Objects that removed themselves while waking (a second game manager) go
  // before the new scene's first frame.
  world.FlushDestroyed();
}

}  // namespace mamori

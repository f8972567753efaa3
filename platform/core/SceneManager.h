#pragma once
// Scenes by name: each is built by a registered builder. A load runs over a
// few frames with a progress value, then replaces every loaded object except
// those kept across loads. Owned by the engine.
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace mamori {

class Engine;

// What a caller of LoadAsync watches: progress from 0 to 1, done at the switch.
struct AsyncOperation {
  std::string sceneName;
  float progress = 0;
  bool isDone = false;
  int framesWaited = 0;
};

using SceneBuilder = std::function<void(Engine&)>;

class SceneManager {
 public:
  explicit SceneManager(Engine& engine) : engine_(engine) {}

  void Register(const std::string& name, SceneBuilder builder);
  bool Has(const std::string& name) const { return builders_.count(name) != 0; }
  std::vector<std::string> Names() const;

  // Null when no scene has that name. Loads run one after another.
  std::shared_ptr<AsyncOperation> LoadAsync(const std::string& name);
  // Replaces the loaded scene at once (start-up and tests). False if unknown.
  // Asked from component code (see World::InComponentCode), which the switch
  // would free while it runs, it logs an error and switches at the end of the
  // frame instead.
  bool LoadNow(const std::string& name);
  const std::string& ActiveSceneName() const { return active_; }
  bool Loading() const { return !queue_.empty(); }

  // Frames a load takes before the switch (at least 1).
  void SetLoadFrames(int frames) { loadFrames_ = frames < 1 ? 1 : frames; }

  // End of frame: advances the running load and switches when it is ready.
  void Step();

 private:
  void Switch(const std::string& name);

  Engine& engine_;
  std::map<std::string, SceneBuilder> builders_;
  std::deque<std::shared_ptr<AsyncOperation>> queue_;
  std::string active_;
  std::string deferredNow_;  // a LoadNow asked from component code
  int loadFrames_ = 3;
};

}  // namespace mamori

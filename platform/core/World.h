#pragma once
// Owns every game object of an engine: creation, the lifecycle hooks,
// deferred destruction, activation, scene membership and the name and tag
// indices behind Find and FindWithTag.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"

namespace mamori {

class Engine;
class RoutineScheduler;

class World {
 public:
  World(Engine* engine, RoutineScheduler* routines, HandleTable& handles);
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // A new object, active, at the root unless a parent is given. TTransform is
  // Transform or a subclass (RectTransform for UI).
  template <class TTransform = Transform>
  GameObject* Create(std::string name, Transform* parent = nullptr) {
    return CreateWith(std::move(name), parent, std::make_unique<TTransform>());
  }
  GameObject* CreateWith(std::string name, Transform* parent, std::unique_ptr<Transform> transform);

  // Marks for removal at the end of the frame (or after `delaySeconds` of game
  // time). Children go with their parent: those below it at the end of the
  // frame (see Transform::SetParent). Another engine's object is refused with
  // an error in the log.
  void Destroy(GameObject* object, float delaySeconds = 0);
  void Destroy(Component* component);
  // Removes now, hooks included, for code outside the frame (start-up, tests,
  // shutdown). Asked from component code (a hook, an Update, a routine, a
  // handler run by the frame) it would free what is running: it logs an error
  // and destroys at the end of the frame instead.
  void DestroyImmediate(GameObject* object);

  // The object or component behind an id of this world, or null once gone.
  GameObject* Resolve(GameObjectId id) const { return static_cast<GameObject*>(handles_.Resolve(id)); }
  Component* Resolve(ComponentId id) const { return static_cast<Component*>(handles_.Resolve(id)); }
  bool Owns(const GameObject* object) const;
  bool Owns(const Component* component) const;

  // Re-checks the bookkeeping: every slot (all objects, names, tags, update
  // lists) points back at its object, every queued id resolves to one of
  // ours or is gone, every object marked for destruction is queued or lies
  // below one that is, parents and children agree, routine counts match.
  // In the test build a broken check stops there; else it logs and says false.
  bool Validate() const;

  // Component code is running: a hook, an Update, a routine, or anything the
  // frame calls before its end-of-frame destruction.
  bool InComponentCode() const;
  class ComponentCodeScope {
   public:
    explicit ComponentCodeScope(World& w) : w_(w) { ++w_.componentCodeDepth_; }
    ~ComponentCodeScope() { --w_.componentCodeDepth_; }
    ComponentCodeScope(const ComponentCodeScope&) = delete;
    ComponentCodeScope& operator=(const ComponentCodeScope&) = delete;

   private:
    World& w_;
  };

  // Active objects only, as in the editor's searches; objects marked for
  // destruction are still found until the frame ends.
  GameObject* Find(std::string_view name) const;
  GameObject* FindWithTag(std::string_view tag) const;
  void FindAllWithTag(std::string_view tag, std::vector<GameObject*>& out) const;
  std::vector<GameObject*> FindAllWithTag(std::string_view tag) const;
  // Calls f(GameObject&) for each object FindAllWithTag would give, in its
  // order, without the list. f must not create, destroy or retag objects.
  template <class F>
  void ForEachWithTag(std::string_view tag, F&& f) const {
    auto it = tagIds_.find(tag);
    if (it == tagIds_.end()) return;
    for (GameObject* go : byTag_[it->second])
      if (go->activeInHierarchy_) f(*go);
  }
  template <class T>
  T* FindObjectOfType() const {
    for (GameObject* go : all_)
      if (go->activeInHierarchy_)
        for (auto& c : go->components_)
          if (c->enabled_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  void FindObjectsOfType(std::vector<T*>& out) const {
    for (GameObject* go : all_)
      if (go->activeInHierarchy_)
        for (auto& c : go->components_)
          if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  }

  // The object survives scene loads (its root does, with all below it).
  void DontDestroyOnLoad(GameObject* object);

  // While a build scope is open, Awake and OnEnable wait, so builders can set
  // authored values first; closing the outermost scope runs them in order.
  class BuildScope {
   public:
    explicit BuildScope(World& w) : w_(w) { ++w_.buildDepth_; }
    ~BuildScope() { w_.EndBuild(); }
    BuildScope(const BuildScope&) = delete;
    BuildScope& operator=(const BuildScope&) = delete;

   private:
    World& w_;
  };

  TagId InternTag(std::string_view tag);
  const std::string& TagName(TagId id) const { return tags_[id]; }

  // Frame steps, called by the engine in this order.
  // Components that become live from here on start in the next frame.
  void BeginFrame() { startsDue_ = startQueue_.size(); }
  void RunStarts();
  void RunUpdates();
  void RunLateUpdates();
  void FlushDestroyed();
  // Scene switch: everything not kept across loads goes now.
  void UnloadSceneObjects();
  void NotifySceneLoaded(const std::string& sceneName);
  void DestroyAll();

  // Grows with every change of any transform of this world, so that
  // world-space caches (the ray-cast shapes) can see at once that nothing moved.
  uint64_t transformChangeSerial() const { return transformChanges_; }
  void NoteTransformChange() { ++transformChanges_; }

  size_t ObjectCount() const { return all_.size(); }
  const std::vector<GameObject*>& AllObjects() const { return all_; }
  const HandleTable& handles() const { return handles_; }
  Engine& engine() const { return *engine_; }

 private:
  friend class GameObject;
  friend class Component;
  friend class Transform;

  void AttachComponent(GameObject* go, std::unique_ptr<Component> c, uint8_t hooks);
  void EndBuild();
  void ActivateComponent(Component* c);
  void DeactivateComponent(Component* c, bool objectGoingInactive);
  void SetActive(GameObject* go, bool active);
  void RefreshActive(GameObject* go, bool parentActive);
  void SetEnabled(Component* c, bool enabled);
  void Rename(GameObject* go, std::string name);
  void Retag(GameObject* go, TagId tag);
  void MarkPending(GameObject* go);
  void AfterReparent(GameObject* go);
  void Rescue(GameObject* go, std::vector<GameObject*>& rescued);
  bool RefuseForeign(const char* call, const GameObject* go);
  bool RefuseForeign(const char* call, const Component* c);
  void DestroyNow(GameObject* go);
  void DestroyComponentNow(Component* c);
  void ReleaseComponent(Component* c);
  void IndexAdd(GameObject* go);
  void IndexRemove(GameObject* go);

  Engine* engine_;
  RoutineScheduler* routines_;
  HandleTable& handles_;
  std::vector<GameObject*> all_;
  struct StringHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::unordered_map<std::string, std::vector<GameObject*>, StringHash, std::equal_to<>> byName_;
  std::vector<std::vector<GameObject*>> byTag_;
  std::vector<std::string> tags_;
  std::unordered_map<std::string, TagId, StringHash, std::equal_to<>> tagIds_;

  // In the order the components joined; a leaver leaves a null (counted)
  // until the list is closed up.
  std::vector<Component*> updateList_;
  std::vector<Component*> lateList_;
  size_t updateHoles_ = 0, lateHoles_ = 0;
  std::vector<ComponentId> startQueue_;
  size_t startsDue_ = 0;  // the front of startQueue_ that this frame starts
  std::vector<ComponentId> pendingAwake_;
  int buildDepth_ = 0;
  int componentCodeDepth_ = 0;

  std::vector<GameObjectId> destroyQueue_;
  std::vector<ComponentId> componentDestroyQueue_;
  struct Delayed {
    GameObjectId id;
    double when;
  };
  std::vector<Delayed> delayed_;
  uint64_t transformChanges_ = 0;
};

}  // namespace mamori

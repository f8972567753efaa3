/*
 * Keeps a world's game objects and components and carries them from creation through Awake,
 * OnEnable, Start and updates to destruction. A new component wakes at once, or at the end of an
 * open build scope, and one with per-frame hooks then waits in startQueue_ until RunStarts lets it
 * update. Destroy marks and queues; FlushDestroyed later runs the last hooks and frees the memory.
 * Queues hold ids instead of pointers, so an entry whose target is gone resolves to null and is
 * skipped. Objects and components remember their list slots, so moving a list entry means updating
 * its slot.
 */
#include "platform/core/World.h"

#include <algorithm>
#include <unordered_map>

#include "platform/core/Assert.h"
#include "platform/core/Engine.h"
#include "platform/core/Quote.h"
#include "platform/core/RoutineScheduler.h"

namespace mamori {

World::World(Engine* engine, RoutineScheduler* routines, HandleTable& handles)
    : engine_(engine), routines_(routines), handles_(handles) {
  // Tag id 0 is what IndexAdd treats as no tag: byTag_[0] exists to keep ids and positions in line
  // but stays empty.
  tags_.push_back("Untagged");
  tagIds_.emplace("Untagged", 0);
  byTag_.emplace_back();
}

World::~World() { DestroyAll(); }

GameObject* World::CreateWith(std::string name, Transform* parent, std::unique_ptr<Transform> transform) {
  auto* go = new GameObject();
  go->world_ = this;
  go->name_ = std::move(name);
  go->id_ = handles_.Allocate(go);
  go->table_ = &handles_;
  go->allSlot_ = static_cast<int32_t>(all_.size());
  all_.push_back(go);
  IndexAdd(go);
  Transform* t = transform.get();
  go->transform_ = t;
  AttachComponent(go, std::move(transform), 0);
  if (parent) {
    t->SetParent(parent, false);
  }
  return go;
}

void GameObject::Attach(std::unique_ptr<Component> c, uint8_t hooks) { world_->AttachComponent(this, std::move(c), hooks); }

void World::AttachComponent(GameObject* go, std::unique_ptr<Component> c, uint8_t hooks) {
  Component* raw = c.get();
  raw->gameObject_ = go;
  raw->transform_ = go->transform_;  // set before its own transform is attached
  raw->world_ = this;
  raw->id_ = handles_.Allocate(raw);
  raw->table_ = &handles_;
  raw->hooks_ = hooks;
  // Whatever runs per frame waits for a Start step, Start or not, so that
  // one made during a frame first updates in the next.
  raw->started_ = !(hooks & (Component::kHookStart | Component::kHookUpdate | Component::kHookLateUpdate));
  go->components_.push_back(std::move(c));
  if (hooks & Component::kHookUpdate) {
    raw->updateSlot_ = static_cast<int32_t>(updateList_.size());
    updateList_.push_back(raw);
  }
  if (hooks & Component::kHookLateUpdate) {
    raw->lateSlot_ = static_cast<int32_t>(lateList_.size());
    lateList_.push_back(raw);
  }
  // A component added to a dying object is not woken; if the object is rescued, AfterReparent
  // wakes it.
  if (go->destroyPending_) {
    raw->destroyPending_ = true;
    return;
  }
  if (buildDepth_ > 0) {
    pendingAwake_.push_back(raw->id());
  } else if (go->activeInHierarchy_) {
    ActivateComponent(raw);
  }
}

void World::EndBuild() {
  if (--buildDepth_ > 0) return;
  // Awake may build more objects; those join the list and run in turn.
  for (size_t i = 0; i < pendingAwake_.size(); ++i) {
    // Looked up afresh on each pass: an earlier Awake may have grown the list or freed,
    // deactivated or marked this component.
    Component* c = Resolve(pendingAwake_[i]);
    if (c && !c->destroyPending_ && c->gameObject_->activeInHierarchy_) ActivateComponent(c);
  }
  pendingAwake_.clear();
}

void World::ActivateComponent(Component* c) {
  if (buildDepth_ > 0 && !c->awoken_) return;  // the build scope's end will run it
  GameObject* go = c->gameObject_;
  ComponentCodeScope code(*this);
  // Each flag is set before its hook, so a hook that toggles its own object and comes back here
  // does not run twice.
  if (!c->awoken_) {
    c->awoken_ = true;
    c->Awake();
  }
  // Tested after Awake, which may have disabled the component, deactivated its object or asked for
  // its destruction.
  if (c->enabled_ && go->activeInHierarchy_ && !c->live_ && !c->destroyPending_) {
    c->live_ = true;
    c->OnEnable();
  }
  // Start is queued once even if the component is disabled and enabled again while it waits.
  if (c->live_ && !c->started_ && !c->startQueued_) {
    c->startQueued_ = true;
    startQueue_.push_back(c->id());
  }
}

void World::DeactivateComponent(Component* c, bool objectGoingInactive) {
  if (c->live_) {
    ComponentCodeScope code(*this);
    c->live_ = false;
    c->OnDisable();
  }
  // Routines stop with their object's deactivation, not with a disabled component.
  if (objectGoingInactive && c->routineCount_ > 0) routines_->StopAllOwnedBy(c->id());
}

void GameObject::SetActive(bool active) { world_->SetActive(this, active); }

void GameObject::SetLayer(int layer) {
  // Keeps the layer within 0 to 31 by its low five bits: 33 becomes 1.
  layer_ = layer & 31;
  for (auto& c : components_) c->LayerChanged();
}

void World::SetActive(GameObject* go, bool active) {
  if (go->activeSelf_ == active) return;
  go->activeSelf_ = active;
  Transform* p = go->transform_->parent_;
  // Under an inactive parent just activeSelf_ changes: false && true is still false, so no hook
  // runs until the parent is activated.
  RefreshActive(go, p ? p->gameObject_->activeInHierarchy_ : true);
}

void World::RefreshActive(GameObject* go, bool parentActive) {
  bool now = parentActive && go->activeSelf_;
  // What lies below depends on this object through this one flag, so if it holds its value the
  // subtree needs no visit.
  if (now == go->activeInHierarchy_) return;
  // Set ahead of the hooks: a component that one of them adds is then woken by AttachComponent
  // itself, and n leaves it out of this loop.
  go->activeInHierarchy_ = now;
  // Copy: a hook may add components to this object.
  size_t n = go->components_.size();
  for (size_t i = 0; i < n && i < go->components_.size(); ++i) {
    Component* c = go->components_[i].get();
    if (now)
      ActivateComponent(c);
    else
      DeactivateComponent(c, true);
    if (go->activeInHierarchy_ != now) return;  // a hook flipped it back; that call did the rest
  }
  for (size_t i = 0; i < go->transform_->children_.size(); ++i)
    RefreshActive(go->transform_->children_[i]->gameObject_, now);
}

void Component::SetEnabled(bool enabled) { gameObject_->world().SetEnabled(this, enabled); }

void World::SetEnabled(Component* c, bool enabled) {
  if (c->enabled_ == enabled) return;
  c->enabled_ = enabled;
  if (enabled) {
    if (c->gameObject_->activeInHierarchy_) ActivateComponent(c);
  } else {
    DeactivateComponent(c, false);
  }
}

void GameObject::SetName(std::string name) { world_->Rename(this, std::move(name)); }

void World::Rename(GameObject* go, std::string name) {
  if (go->name_ == name) return;
  // The index is searched by the current name, so the object leaves it before the name changes and
  // rejoins after.
  IndexRemove(go);
  go->name_ = std::move(name);
  IndexAdd(go);
}

const std::string& GameObject::tag() const { return world_->TagName(tag_); }
void GameObject::SetTag(std::string_view tag) { world_->Retag(this, world_->InternTag(tag)); }
bool GameObject::CompareTag(std::string_view tag) const { return world_->TagName(tag_) == tag; }
Engine& GameObject::engine() const { return world_->engine(); }

void World::Retag(GameObject* go, TagId tag) {
  if (go->tag_ == tag) return;
  IndexRemove(go);
  go->tag_ = tag;
  IndexAdd(go);
}

TagId World::InternTag(std::string_view tag) {
  auto it = tagIds_.find(tag);
  if (it != tagIds_.end()) return it->second;
  // An id is the tag's position in tags_, and byTag_ grows with it, so the first new tag gets 1
  // and byTag_[1].
  auto id = static_cast<TagId>(tags_.size());
  tags_.emplace_back(tag);
  tagIds_.emplace(std::string(tag), id);
  byTag_.emplace_back();
  return id;
}

void World::IndexAdd(GameObject* go) {
  auto& names = byName_[go->name_];
  go->nameSlot_ = static_cast<int32_t>(names.size());
  names.push_back(go);
  if (go->tag_ != 0) {
    auto& tagged = byTag_[go->tag_];
    go->tagSlot_ = static_cast<int32_t>(tagged.size());
    tagged.push_back(go);
  }
}

void World::IndexRemove(GameObject* go) {
  auto it = byName_.find(go->name_);
  if (it != byName_.end()) {
    auto& v = it->second;
    MAMORI_ASSERT(go->nameSlot_ >= 0 && static_cast<size_t>(go->nameSlot_) < v.size() && v[go->nameSlot_] == go,
                  "an object's name slot does not point back at it");
    // The last entry fills the gap: removing A from [A, B, C] leaves [C, B] with C at slot 0. The
    // order among objects of one name can therefore change, and with it the one Find meets first.
    // When the object is itself the last entry, the slot written here is reset to -1 below.
    GameObject* last = v.back();
    v[go->nameSlot_] = last;
    last->nameSlot_ = go->nameSlot_;
    v.pop_back();
    if (v.empty()) byName_.erase(it);
  }
  go->nameSlot_ = -1;
  if (go->tag_ != 0 && go->tagSlot_ >= 0) {
    auto& v = byTag_[go->tag_];
    MAMORI_ASSERT(static_cast<size_t>(go->tagSlot_) < v.size() && v[go->tagSlot_] == go,
                  "an object's tag slot does not point back at it");
    GameObject* last = v.back();
    v[go->tagSlot_] = last;
    last->tagSlot_ = go->tagSlot_;
    v.pop_back();
  }
  go->tagSlot_ = -1;
}

GameObject* World::Find(std::string_view name) const {
  auto it = byName_.find(name);
  if (it == byName_.end()) return nullptr;
  for (GameObject* go : it->second)
    if (go->activeInHierarchy_) return go;
  return nullptr;
}

GameObject* World::FindWithTag(std::string_view tag) const {
  auto it = tagIds_.find(tag);
  if (it == tagIds_.end()) return nullptr;
  for (GameObject* go : byTag_[it->second])
    if (go->activeInHierarchy_) return go;
  return nullptr;
}

void World::FindAllWithTag(std::string_view tag, std::vector<GameObject*>& out) const {
  ForEachWithTag(tag, [&out](GameObject& go) { out.push_back(&go); });
}

std::vector<GameObject*> World::FindAllWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  FindAllWithTag(tag, out);
  return out;
}

void World::DontDestroyOnLoad(GameObject* object) {
  if (!object || RefuseForeign("DontDestroyOnLoad", object)) return;
  // UnloadSceneObjects looks at the flag on roots, so the whole tree is kept. A child later taken
  // out to become a root does not inherit it.
  Transform* t = &object->transform();
  while (t->parent_) t = t->parent_;
  t->gameObject_->persistent_ = true;
}

void World::RunStarts() {
  if (startsDue_ == 0) return;
  // The due entries move to a list of their own, so a Start hook that queues others cannot disturb
  // the loop; those wait for a later call.
  std::vector<ComponentId> queue(startQueue_.begin(), startQueue_.begin() + startsDue_);
  startQueue_.erase(startQueue_.begin(), startQueue_.begin() + startsDue_);
  startsDue_ = 0;
  for (ComponentId id : queue) {
    Component* c = Resolve(id);
    if (!c) continue;
    // Cleared even when Start does not run: a component disabled while waiting can then be queued
    // again once it is enabled.
    c->startQueued_ = false;
    if (c->live_ && !c->started_) {
      c->started_ = true;
      c->Start();
    }
  }
}

void World::RunUpdates() {
  // Index loop: Update may add components, which start next frame.
  for (size_t i = 0; i < updateList_.size(); ++i) {
    // A crowd's components lie all over memory: ask for one a few ahead.
    if (i + 4 < updateList_.size()) __builtin_prefetch(updateList_[i + 4]);
    Component* c = updateList_[i];
    // Null is a hole left by ReleaseComponent. A component added during this loop may be reached
    // by it, but its started_ is still false.
    if (c && c->live_ && c->started_) c->Update();
  }
}

void World::RunLateUpdates() {
  // Walked by index over the same kind of holes. FlushDestroyed moves entries when it closes them,
  // so running it from inside a hook could make the loop skip some.
  for (size_t i = 0; i < lateList_.size(); ++i) {
    Component* c = lateList_[i];
    if (c && c->live_ && c->started_) c->LateUpdate();
  }
}

bool World::Owns(const GameObject* object) const { return object->world_ == this; }
bool World::Owns(const Component* component) const {
  return component->gameObject_ && component->gameObject_->world_ == this;
}

// Another engine's object would be looked up by its slot in our table and
// hit an unrelated one of ours: refuse it.
bool World::RefuseForeign(const char* call, const GameObject* go) {
  if (Owns(go)) return false;
  engine_->log().Error(std::string(call) + " was given " + Quote(go->name()) +
                       ", an object of another engine; nothing done");
  return true;
}

bool World::RefuseForeign(const char* call, const Component* c) {
  if (Owns(c)) return false;
  engine_->log().Error(std::string(call) + " was given a component of " +
                       (c->gameObject_ ? Quote(c->gameObject_->name()) : std::string("no object")) +
                       ", which is not this engine's; nothing done");
  return true;
}

void World::Destroy(GameObject* object, float delaySeconds) {
  if (!object || RefuseForeign("Destroy", object)) return;
  if (object->destroyRequested_) return;
  // The object stays unmarked and works as usual until then. At game time 10 a delay of 2.5 stores
  // 12.5, and the first flush at or past that destroys it; while the time scale is 0 the wait
  // stands still. A delay of zero or less queues it now.
  if (delaySeconds > 0) {
    delayed_.push_back({object->id(), engine_->time().time() + delaySeconds});
    return;
  }
  // Marked already below a dying parent: queue it in its own right, so that
  // taking it out from under that parent no longer rescues it.
  object->destroyRequested_ = true;
  // The whole subtree is marked but just the top is queued, as freeing it takes the rest along.
  MarkPending(object);
  destroyQueue_.push_back(object->id());
}

void World::Destroy(Component* component) {
  if (!component || RefuseForeign("Destroy", component)) return;
  if (component->destroyRequested_) return;
  if (component == component->gameObject_->transform_) {
    Destroy(component->gameObject_);  // a transform goes only with its object
    return;
  }
  // live_ is left set, so the component goes on updating until the flush runs its hooks.
  component->destroyRequested_ = true;
  component->destroyPending_ = true;
  componentDestroyQueue_.push_back(component->id());
}

void World::MarkPending(GameObject* go) {
  // destroyRequested_ is left alone: it tells an object destroyed in its own right from one that
  // merely hangs below another, which is what Rescue goes by.
  go->destroyPending_ = true;
  for (auto& c : go->components_) c->destroyPending_ = true;
  for (Transform* child : go->transform_->children_) MarkPending(child->gameObject_);
}

// Called by SetParent once `go` hangs where it now does.
void World::AfterReparent(GameObject* go) {
  Transform* parent = go->transform_->parent_;
  if (parent && parent->gameObject_->destroyPending_) {
    if (!go->destroyPending_) MarkPending(go);  // goes with its new parent
  } else if (go->destroyPending_ && !go->destroyRequested_) {
    if (go->hooksDone_) {
      // Taken out while its parent's OnDestroy ran: its own hooks ran too, so
      // it cannot come back; it is freed with this frame's queue.
      go->destroyRequested_ = true;
      destroyQueue_.push_back(go->id());
    } else {
      std::vector<GameObject*> rescued;
      // Collected first and woken after, because an Awake may rearrange the tree being walked.
      Rescue(go, rescued);
      // Components added while it was marked never woke; they do now.
      for (GameObject* r : rescued) {
        if (!Resolve(r->id()) || !r->activeInHierarchy_) continue;
        for (size_t i = 0; i < r->components_.size(); ++i) {
          Component* c = r->components_[i].get();
          if (c->awoken_ || c->destroyPending_) continue;
          if (buildDepth_ > 0)
            pendingAwake_.push_back(c->id());
          else
            ActivateComponent(c);
        }
      }
    }
  }
  // Runs in each of these cases, since the new parent may be active where the old was not; a root
  // counts as having an active parent.
  RefreshActive(go, parent ? parent->gameObject_->activeInHierarchy_ : true);
}

void World::Rescue(GameObject* go, std::vector<GameObject*>& rescued) {
  go->destroyPending_ = false;
  rescued.push_back(go);
  for (auto& c : go->components_)
    if (!c->destroyRequested_) c->destroyPending_ = false;
  for (Transform* child : go->transform_->children_)
    if (!child->gameObject_->destroyRequested_) Rescue(child->gameObject_, rescued);
}

void World::FlushDestroyed() {
  if (!delayed_.empty()) {
    double now = engine_->time().time();
    for (size_t i = 0; i < delayed_.size();) {
      if (delayed_[i].when <= now) {
        if (GameObject* go = Resolve(delayed_[i].id)) Destroy(go);
        // The last entry takes the freed place and i stays, so that it is tested too. With due
        // times 5, 9, 6 at time 6, the first pass leaves 6, 9 and the second removes the 6.
        delayed_[i] = delayed_.back();
        delayed_.pop_back();
      } else {
        ++i;
      }
    }
  }
  // OnDestroy may destroy more; keep going until the queues are empty.
  while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
    std::vector<ComponentId> comps;
    // Swapped out so that what hooks queue meanwhile lands in a fresh list for the next round. An
    // id freed earlier in this round, say a child queued beside its parent, resolves to null.
    comps.swap(componentDestroyQueue_);
    for (ComponentId id : comps)
      if (Component* c = Resolve(id)) DestroyComponentNow(c);
    std::vector<GameObjectId> objs;
    objs.swap(destroyQueue_);
    for (GameObjectId id : objs)
      if (GameObject* go = Resolve(id)) DestroyNow(go);
  }
  // The update loops step over holes; a list is closed up, in order, once
  // half of it is holes. Closing it up every frame with a death wrote to
  // every component behind the first hole.
  auto compact = [](std::vector<Component*>& list, size_t& holes, int32_t Component::*slot) {
    // With 10 slots, 5 holes are left and 6 are closed up, which leaves 4 entries. Moved
    // components get their new slot, since ReleaseComponent finds them by it.
    if (holes * 2 <= list.size()) return;
    size_t w = 0;
    for (size_t r = 0; r < list.size(); ++r)
      if (list[r]) {
        if (w != r) {
          list[w] = list[r];
          list[w]->*slot = static_cast<int32_t>(w);
        }
        ++w;
      }
    list.resize(w);
    holes = 0;
  };
  compact(updateList_, updateHoles_, &Component::updateSlot_);
  compact(lateList_, lateHoles_, &Component::lateSlot_);
}

// Covers both hooks run under a ComponentCodeScope and routines being resumed; DestroyImmediate
// and SceneManager::LoadNow put off freeing while it is true.
bool World::InComponentCode() const { return componentCodeDepth_ > 0 || routines_->Resuming(); }

void World::DestroyImmediate(GameObject* object) {
  if (!object || RefuseForeign("DestroyImmediate", object)) return;
  if (InComponentCode()) {
    engine_->log().Error("DestroyImmediate of " + Quote(object->name()) +
                         " asked from component code, which it could free while it runs; destroyed at the end "
                         "of the frame instead");
    Destroy(object);
    return;
  }
  // Marked as a whole first, so a hook that looks at another object of the subtree already finds
  // it dying.
  MarkPending(object);
  DestroyNow(object);
}

namespace {
void CollectSubtree(GameObject* go, std::vector<GameObject*>& out) {
  // Parents come before their children: hooks run in this order, memory is freed in the reverse
  // one.
  out.push_back(go);
  for (Transform* child : go->transform().children()) CollectSubtree(&child->gameObject(), out);
}
}  // namespace

void World::DestroyNow(GameObject* root) {
  // Works in two phases: the hooks of the whole subtree run while its objects still exist, so one
  // can reach its parent or children, and then the memory is freed. The loop ends with a pass that
  // ran no hook, so the list it collected still holds when the objects are freed.
  std::vector<GameObject*> subtree;
  // Hooks may add children to a dying object; collect again until none is new.
  for (bool again = true; again;) {
    again = false;
    subtree.clear();
    CollectSubtree(root, subtree);
    ComponentCodeScope code(*this);
    for (GameObject* go : subtree) {
      if (go->hooksDone_) continue;
      again = true;
      // Set before the hooks run; AfterReparent reads it to tell that an object moved out now is
      // past rescue.
      go->hooksDone_ = true;
      go->destroyPending_ = true;
      // By index, as OnDisable may add components; those are attached marked and asleep. An
      // object's OnDisable hooks come before its first OnDestroy.
      for (size_t i = 0; i < go->components_.size(); ++i) {
        Component* c = go->components_[i].get();
        c->destroyPending_ = true;
        if (c->live_) {
          c->live_ = false;
          c->OnDisable();
        }
      }
      for (size_t i = 0; i < go->components_.size(); ++i) {
        Component* c = go->components_[i].get();
        if (c->routineCount_ > 0) routines_->StopAllOwnedBy(c->id());
        if (c->awoken_) {
          c->awoken_ = false;
          c->OnDestroy();
        }
      }
    }
  }
  Transform* t = root->transform_;
  // A parent that lives on must not keep a pointer to the freed object.
  if (t->parent_) {
    auto& siblings = t->parent_->children_;
    siblings.erase(std::find(siblings.begin(), siblings.end(), t));
    t->parent_ = nullptr;
  }
  for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
    GameObject* go = *it;
    IndexRemove(go);
    // Filled from the end, as in IndexRemove, so all_ changes order and a loop over it must not
    // free objects as it goes.
    GameObject* last = all_.back();
    all_[go->allSlot_] = last;
    last->allSlot_ = go->allSlot_;
    all_.pop_back();
    for (auto& c : go->components_) ReleaseComponent(c.get());
    handles_.Release(go->id());
    go->transform_->children_.clear();
    delete go;
  }
}

void World::DestroyComponentNow(Component* c) {
  ComponentCodeScope code(*this);
  if (c->live_) {
    c->live_ = false;
    c->OnDisable();
  }
  if (c->routineCount_ > 0) routines_->StopAllOwnedBy(c->id());
  if (c->awoken_) {
    c->awoken_ = false;
    c->OnDestroy();
  }
  // Released while c is still whole, since the erase below frees it. Its place is looked up after
  // the hooks, which may have added components.
  ReleaseComponent(c);
  auto& comps = c->gameObject_->components_;
  auto it = std::find_if(comps.begin(), comps.end(), [c](auto& p) { return p.get() == c; });
  if (it != comps.end()) comps.erase(it);
}

void World::ReleaseComponent(Component* c) {
  if (c->updateSlot_ >= 0) {
    MAMORI_ASSERT(updateList_[c->updateSlot_] == c, "a component's update slot does not point back at it");
    // A hole keeps the other components' slots right; updateHoles_ tells FlushDestroyed when to
    // close the list up.
    updateList_[c->updateSlot_] = nullptr;
    c->updateSlot_ = -1;
    ++updateHoles_;
  }
  if (c->lateSlot_ >= 0) {
    MAMORI_ASSERT(lateList_[c->lateSlot_] == c, "a component's late-update slot does not point back at it");
    lateList_[c->lateSlot_] = nullptr;
    c->lateSlot_ = -1;
    ++lateHoles_;
  }
  handles_.Release(c->id());
}

void World::UnloadSceneObjects() {
  std::vector<GameObject*> roots;
  for (GameObject* go : all_)
    if (!go->transform_->parent_ && !go->persistent_) roots.push_back(go);
  // Destroying one root reorders all_, and its hooks may change others, so the roots are kept as
  // ids and each is resolved at its turn.
  std::vector<GameObjectId> ids;
  for (GameObject* go : roots) ids.push_back(go->id());
  for (GameObjectId id : ids)
    if (GameObject* go = Resolve(id)) {
      MarkPending(go);
      DestroyNow(go);
    }
  FlushDestroyed();
}

void World::NotifySceneLoaded(const std::string& sceneName) {
  // The listeners are listed first, since a hook may create or free objects. One freed or disabled
  // by an earlier hook is passed over, and one made by a hook is not told. Objects kept across the
  // load are told too.
  std::vector<ComponentId> ids;
  for (GameObject* go : all_)
    for (auto& c : go->components_)
      if (c->live_) ids.push_back(c->id());
  ComponentCodeScope code(*this);
  for (ComponentId id : ids)
    if (Component* c = Resolve(id); c && c->live_) c->OnSceneLoaded(sceneName);
}

void World::DestroyAll() {
  for (GameObject* go : all_) go->persistent_ = false;
  UnloadSceneObjects();
  // Cleared last, as the hooks may have asked for delayed destructions.
  delayed_.clear();
}

GameObject* GameObject::FindChild(std::string_view name) const {
  // Finds inactive objects too, unlike World::Find.
  Transform* t = transform_->FindDeep(name);
  return t ? &t->gameObject() : nullptr;
}

}  // namespace mamori

namespace mamori {

bool World::Validate() const {
  bool ok = true;
  // The first broken rule is logged and later ones just keep the result false, so one problem does
  // not flood the log.
  auto check = [&](bool good, const char* sentence) {
    MAMORI_ASSERT(good, sentence);
    if (!good && ok) engine_->log().Error(std::string("world bookkeeping: ") + sentence);
    ok = ok && good;
  };
  std::unordered_map<const Component*, int> routinesOf;
  routines_->ForEachRoutine([&](ComponentId owner, bool ending) {
    const Component* c = Resolve(owner);
    // An owner may already be gone while its routine is ending; any other routine must have one.
    check(c || ending, "a routine outlived its owner");
    if (c) ++routinesOf[c];
  });
  size_t components = 0;
  std::vector<bool> seenUpdate(updateList_.size()), seenLate(lateList_.size());
  for (size_t i = 0; i < all_.size(); ++i) {
    GameObject* go = all_[i];
    check(go->allSlot_ == static_cast<int32_t>(i), "an object's slot in the object list does not point back at it");
    check(go->world_ == this && go->table_ == &handles_, "an object of the list belongs to another world");
    check(Resolve(go->id()) == go, "an object's id does not resolve to it");
    auto names = byName_.find(go->name_);
    check(names != byName_.end() && go->nameSlot_ >= 0 && static_cast<size_t>(go->nameSlot_) < names->second.size() &&
              names->second[go->nameSlot_] == go,
          "an object's name slot does not point back at it");
    if (go->tag_ != 0)
      check(go->tag_ < byTag_.size() && go->tagSlot_ >= 0 && static_cast<size_t>(go->tagSlot_) < byTag_[go->tag_].size() &&
                byTag_[go->tag_][go->tagSlot_] == go,
            "an object's tag slot does not point back at it");
    Transform* parent = go->transform_->parent_;
    if (parent) {
      auto& siblings = parent->children_;
      check(std::find(siblings.begin(), siblings.end(), go->transform_) != siblings.end(),
            "an object's parent does not list it among its children");
      check(parent->gameObject_->world_ == this, "an object hangs below another world's object");
    }
    for (Transform* child : go->transform_->children_)
      check(child->parent_ == go->transform_, "a child does not name its parent as parent");
    bool parentActive = parent ? parent->gameObject_->activeInHierarchy_ : true;
    check(go->activeInHierarchy_ == (go->activeSelf_ && parentActive), "an object's active flag disagrees with its parents");
    // DestroyImmediate marks without queuing, so an object whose hooks have run is left out of
    // this rule.
    if (go->destroyPending_ && !go->hooksDone_)
      check(go->destroyRequested_ || (parent && parent->gameObject_->destroyPending_),
            "an object is marked for destruction but neither queued nor below a marked parent");
    if (!go->destroyPending_) check(!go->destroyRequested_, "an object is queued for destruction but not marked");
    check(!go->components_.empty() && go->components_[0].get() == go->transform_, "an object's first component is not its transform");
    for (auto& up : go->components_) {
      Component* c = up.get();
      ++components;
      check(c->gameObject_ == go, "a component does not name its object");
      check(Resolve(c->id()) == c, "a component's id does not resolve to it");
      if (go->destroyPending_) check(c->destroyPending_, "a component of a marked object is not marked");
      if (c->destroyPending_ && !go->destroyPending_)
        check(c->destroyRequested_, "a component is marked for destruction but not queued");
      check(!c->live_ || (c->awoken_ && c->enabled_ && go->activeInHierarchy_), "a live component is asleep, disabled or inactive");
      if (c->updateSlot_ >= 0) {
        check(static_cast<size_t>(c->updateSlot_) < updateList_.size() && updateList_[c->updateSlot_] == c,
              "a component's update slot does not point back at it");
        // Notes the slot as claimed; the loops after this one look for entries that nobody
        // claimed.
        if (static_cast<size_t>(c->updateSlot_) < seenUpdate.size()) seenUpdate[c->updateSlot_] = true;
      }
      if (c->lateSlot_ >= 0) {
        check(static_cast<size_t>(c->lateSlot_) < lateList_.size() && lateList_[c->lateSlot_] == c,
              "a component's late-update slot does not point back at it");
        if (static_cast<size_t>(c->lateSlot_) < seenLate.size()) seenLate[c->lateSlot_] = true;
      }
      auto held = routinesOf.find(c);
      check(c->routineCount_ == (held == routinesOf.end() ? 0 : held->second),
            "a component's routine count disagrees with the scheduler");
    }
  }
  for (size_t i = 0; i < updateList_.size(); ++i)
    check(!updateList_[i] || seenUpdate[i], "the update list holds a component no object has");
  for (size_t i = 0; i < lateList_.size(); ++i)
    check(!lateList_[i] || seenLate[i], "the late-update list holds a component no object has");
  size_t named = 0;
  for (auto& [name, list] : byName_) {
    named += list.size();
    check(!list.empty(), "the name index keeps an empty list");
    for (GameObject* go : list) check(go->name_ == name, "an object is listed under a name it no longer has");
  }
  check(named == all_.size(), "the name index and the object list differ in size");
  for (size_t t = 1; t < byTag_.size(); ++t)
    for (GameObject* go : byTag_[t]) check(go->tag_ == t, "an object is listed under a tag it no longer has");
  // An id not released after its object or component was freed would show up here as one too many.
  check(handles_.LiveCount() == all_.size() + components, "the slot table holds more or fewer live slots than objects and components");
  // Queued ids: each resolves to one of ours in the state the queue implies, or is gone.
  for (ComponentId id : startQueue_)
    if (Component* c = Resolve(id)) check(c->startQueued_ && Owns(c), "a component waiting for Start is not marked so");
  for (ComponentId id : pendingAwake_)
    if (Component* c = Resolve(id)) check(Owns(c), "a component waiting for Awake is another world's");
  for (GameObjectId id : destroyQueue_)
    if (GameObject* go = Resolve(id)) check(go->destroyPending_ && Owns(go), "a queued object is not marked for destruction");
  for (ComponentId id : componentDestroyQueue_)
    if (Component* c = Resolve(id)) check(c->destroyPending_ && Owns(c), "a queued component is not marked for destruction");
  for (const Delayed& d : delayed_)
    if (GameObject* go = Resolve(d.id)) check(Owns(go), "a delayed destruction names another world's object");
  return ok;
}

}  // namespace mamori

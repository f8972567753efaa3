#include "platform/core/World.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/RoutineScheduler.h"

namespace mamori {

World::World(Engine* engine, RoutineScheduler* routines, HandleTable& handles)
    : engine_(engine), routines_(routines), handles_(handles) {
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
  raw->id_ = handles_.Allocate(raw);
  raw->table_ = &handles_;
  raw->hooks_ = hooks;
  raw->started_ = !(hooks & Component::kHookStart);  // nothing to run first
  go->components_.push_back(std::move(c));
  if (hooks & Component::kHookUpdate) {
    raw->updateSlot_ = static_cast<int32_t>(updateList_.size());
    updateList_.push_back(raw);
  }
  if (hooks & Component::kHookLateUpdate) {
    raw->lateSlot_ = static_cast<int32_t>(lateList_.size());
    lateList_.push_back(raw);
  }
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
    auto* c = static_cast<Component*>(handles_.Resolve(pendingAwake_[i]));
    if (c && !c->destroyPending_ && c->gameObject_->activeInHierarchy_) ActivateComponent(c);
  }
  pendingAwake_.clear();
}

void World::ActivateComponent(Component* c) {
  if (buildDepth_ > 0 && !c->awoken_) return;  // the build scope's end will run it
  GameObject* go = c->gameObject_;
  if (!c->awoken_) {
    c->awoken_ = true;
    c->Awake();
  }
  if (c->enabled_ && go->activeInHierarchy_ && !c->live_ && !c->destroyPending_) {
    c->live_ = true;
    c->OnEnable();
  }
  if (c->live_ && !c->started_ && !c->startQueued_) {
    c->startQueued_ = true;
    startQueue_.push_back(c->id());
  }
}

void World::DeactivateComponent(Component* c, bool objectGoingInactive) {
  if (c->live_) {
    c->live_ = false;
    c->OnDisable();
  }
  // Routines stop with their object's deactivation, not with a disabled component.
  if (objectGoingInactive && c->routineCount_ > 0) routines_->StopAllOwnedBy(c->id());
}

void GameObject::SetActive(bool active) { world_->SetActive(this, active); }

void World::SetActive(GameObject* go, bool active) {
  if (go->activeSelf_ == active) return;
  go->activeSelf_ = active;
  Transform* p = go->transform_->parent_;
  RefreshActive(go, p ? p->gameObject_->activeInHierarchy_ : true);
}

void World::RefreshActive(GameObject* go, bool parentActive) {
  bool now = parentActive && go->activeSelf_;
  if (now == go->activeInHierarchy_) return;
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
    GameObject* last = v.back();
    v[go->nameSlot_] = last;
    last->nameSlot_ = go->nameSlot_;
    v.pop_back();
    if (v.empty()) byName_.erase(it);
  }
  go->nameSlot_ = -1;
  if (go->tag_ != 0 && go->tagSlot_ >= 0) {
    auto& v = byTag_[go->tag_];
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
  auto it = tagIds_.find(tag);
  if (it == tagIds_.end()) return;
  for (GameObject* go : byTag_[it->second])
    if (go->activeInHierarchy_) out.push_back(go);
}

std::vector<GameObject*> World::FindAllWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  FindAllWithTag(tag, out);
  return out;
}

void World::DontDestroyOnLoad(GameObject* object) {
  Transform* t = &object->transform();
  while (t->parent_) t = t->parent_;
  t->gameObject_->persistent_ = true;
}

void World::RunStarts() {
  if (startQueue_.empty()) return;
  std::vector<ObjectId> queue;
  queue.swap(startQueue_);
  for (ObjectId id : queue) {
    auto* c = static_cast<Component*>(handles_.Resolve(id));
    if (!c) continue;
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
    Component* c = updateList_[i];
    if (c && c->live_ && c->started_) c->Update();
  }
}

void World::RunLateUpdates() {
  for (size_t i = 0; i < lateList_.size(); ++i) {
    Component* c = lateList_[i];
    if (c && c->live_ && c->started_) c->LateUpdate();
  }
}

void World::Destroy(GameObject* object, float delaySeconds) {
  if (!object || object->destroyPending_) return;
  if (delaySeconds > 0) {
    delayed_.push_back({object->id(), engine_->time().time() + delaySeconds});
    return;
  }
  MarkPending(object);
  destroyQueue_.push_back(object->id());
}

void World::Destroy(Component* component) {
  if (!component || component->destroyPending_) return;
  if (component == component->gameObject_->transform_) {
    Destroy(component->gameObject_);  // a transform goes only with its object
    return;
  }
  component->destroyPending_ = true;
  componentDestroyQueue_.push_back(component->id());
}

void World::MarkPending(GameObject* go) {
  go->destroyPending_ = true;
  for (auto& c : go->components_) c->destroyPending_ = true;
  for (Transform* child : go->transform_->children_) MarkPending(child->gameObject_);
}

void World::FlushDestroyed() {
  if (!delayed_.empty()) {
    double now = engine_->time().time();
    for (size_t i = 0; i < delayed_.size();) {
      if (delayed_[i].when <= now) {
        if (auto* go = static_cast<GameObject*>(handles_.Resolve(delayed_[i].id))) Destroy(go);
        delayed_[i] = delayed_.back();
        delayed_.pop_back();
      } else {
        ++i;
      }
    }
  }
  // OnDestroy may destroy more; keep going until the queues are empty.
  while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
    std::vector<ObjectId> comps;
    comps.swap(componentDestroyQueue_);
    for (ObjectId id : comps)
      if (auto* c = static_cast<Component*>(handles_.Resolve(id))) DestroyComponentNow(c);
    std::vector<ObjectId> objs;
    objs.swap(destroyQueue_);
    for (ObjectId id : objs)
      if (auto* go = static_cast<GameObject*>(handles_.Resolve(id))) DestroyNow(go);
  }
  if (listsHaveHoles_) {
    auto compact = [](std::vector<Component*>& list, int32_t Component::*slot) {
      size_t w = 0;
      for (size_t r = 0; r < list.size(); ++r)
        if (list[r]) {
          list[w] = list[r];
          list[w]->*slot = static_cast<int32_t>(w);
          ++w;
        }
      list.resize(w);
    };
    compact(updateList_, &Component::updateSlot_);
    compact(lateList_, &Component::lateSlot_);
    listsHaveHoles_ = false;
  }
}

void World::DestroyImmediate(GameObject* object) {
  if (!object) return;
  MarkPending(object);
  DestroyNow(object);
}

namespace {
void CollectSubtree(GameObject* go, std::vector<GameObject*>& out) {
  out.push_back(go);
  for (Transform* child : go->transform().children()) CollectSubtree(&child->gameObject(), out);
}
}  // namespace

void World::DestroyNow(GameObject* root) {
  std::vector<GameObject*> subtree;
  // Hooks may add children to a dying object; collect again until none is new.
  for (bool again = true; again;) {
    again = false;
    subtree.clear();
    CollectSubtree(root, subtree);
    for (GameObject* go : subtree) {
      if (go->hooksDone_) continue;
      again = true;
      go->hooksDone_ = true;
      go->destroyPending_ = true;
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
  if (t->parent_) {
    auto& siblings = t->parent_->children_;
    siblings.erase(std::find(siblings.begin(), siblings.end(), t));
    t->parent_ = nullptr;
  }
  for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
    GameObject* go = *it;
    IndexRemove(go);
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
  if (c->live_) {
    c->live_ = false;
    c->OnDisable();
  }
  if (c->routineCount_ > 0) routines_->StopAllOwnedBy(c->id());
  if (c->awoken_) {
    c->awoken_ = false;
    c->OnDestroy();
  }
  ReleaseComponent(c);
  auto& comps = c->gameObject_->components_;
  auto it = std::find_if(comps.begin(), comps.end(), [c](auto& p) { return p.get() == c; });
  if (it != comps.end()) comps.erase(it);
}

void World::ReleaseComponent(Component* c) {
  if (c->updateSlot_ >= 0) {
    updateList_[c->updateSlot_] = nullptr;
    c->updateSlot_ = -1;
    listsHaveHoles_ = true;
  }
  if (c->lateSlot_ >= 0) {
    lateList_[c->lateSlot_] = nullptr;
    c->lateSlot_ = -1;
    listsHaveHoles_ = true;
  }
  handles_.Release(c->id());
}

void World::UnloadSceneObjects() {
  std::vector<GameObject*> roots;
  for (GameObject* go : all_)
    if (!go->transform_->parent_ && !go->persistent_) roots.push_back(go);
  std::vector<ObjectId> ids;
  for (GameObject* go : roots) ids.push_back(go->id());
  for (ObjectId id : ids)
    if (auto* go = static_cast<GameObject*>(handles_.Resolve(id))) DestroyImmediate(go);
  FlushDestroyed();
}

void World::NotifySceneLoaded(const std::string& sceneName) {
  std::vector<ObjectId> ids;
  for (GameObject* go : all_)
    for (auto& c : go->components_)
      if (c->live_) ids.push_back(c->id());
  for (ObjectId id : ids)
    if (auto* c = static_cast<Component*>(handles_.Resolve(id)); c && c->live_) c->OnSceneLoaded(sceneName);
}

void World::DestroyAll() {
  for (GameObject* go : all_) go->persistent_ = false;
  UnloadSceneObjects();
  delayed_.clear();
}

GameObject* GameObject::FindChild(std::string_view name) const {
  Transform* t = transform_->FindDeep(name);
  return t ? &t->gameObject() : nullptr;
}

}  // namespace mamori

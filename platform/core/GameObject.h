#pragma once
// A scene object: name, tag, layer, active flag, one Transform and its
// components. Created and destroyed only through the World, which owns it.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Transform.h"

namespace mamori {

using TagId = uint16_t;

class GameObject : public Object {
 public:
  GameObjectId id() const { return GameObjectId(Object::id()); }
  const std::string& name() const { return name_; }
  void SetName(std::string name);
  const std::string& tag() const;
  void SetTag(std::string_view tag);
  bool CompareTag(std::string_view tag) const;
  TagId tagId() const { return tag_; }
  int layer() const { return layer_; }
  void SetLayer(int layer);  // its components hear of it (renderers keep it)

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);
  // Marked by Destroy; still found by searches until the frame ends.
  bool destroyPending() const { return destroyPending_; }

  Transform& transform() const { return *transform_; }
  World& world() const { return *world_; }
  Engine& engine() const;

  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    Attach(std::move(c), ComponentHooks<T>());
    return raw;
  }
  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  void GetComponents(std::vector<T*>& out) const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  }
  // This object first, then its descendants depth first.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (Transform* child : transform_->children())
      if (auto* t = child->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return;
    GetComponents(out);
    for (Transform* child : transform_->children())
      child->gameObject().GetComponentsInChildren(out, includeInactive);
  }
  template <class T>
  T* GetComponentInParent() const {
    for (const Transform* t = transform_; t; t = t->parent())
      if (auto* c = t->gameObject().GetComponent<T>()) return c;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // A descendant (any depth) by name, or null.
  GameObject* FindChild(std::string_view name) const;

 private:
  friend class World;
  void Attach(std::unique_ptr<Component> c, uint8_t hooks);

  std::string name_;
  TagId tag_ = 0;
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroyPending_ = false;
  bool destroyRequested_ = false;  // Destroy was called on it, not only on a parent
  bool hooksDone_ = false;
  bool persistent_ = false;  // survives scene loads (set on roots)
  World* world_ = nullptr;
  Transform* transform_ = nullptr;
  std::vector<std::unique_ptr<Component>> components_;
  int32_t allSlot_ = -1;
  int32_t nameSlot_ = -1;
  int32_t tagSlot_ = -1;
};

template <class T>
T* Component::GetComponent() const {
  return gameObject_->GetComponent<T>();
}

}  // namespace mamori

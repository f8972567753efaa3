#pragma once
// Generational ids for objects and components: an index into the engine's
// slot table plus a generation, so a stale id resolves to null, never dangles.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/Assert.h"

namespace mamori {

class Object;
class GameObject;
class Component;

// A slot of the table, whatever lives in it.
struct ObjectId {
  uint32_t index = 0;  // 0 means none
  uint32_t generation = 0;
  explicit operator bool() const { return index != 0; }
  friend bool operator==(ObjectId, ObjectId) = default;
};

// An id that says what it points at: a component's id is no game object's.
// It widens to a plain ObjectId; the way back is explicit.
template <class T>
struct TypedId {
  uint32_t index = 0;
  uint32_t generation = 0;
  TypedId() = default;
  explicit TypedId(ObjectId id) : index(id.index), generation(id.generation) {}
  operator ObjectId() const { return {index, generation}; }  // NOLINT: widening is safe
  explicit operator bool() const { return index != 0; }
  friend bool operator==(TypedId, TypedId) = default;
};
using GameObjectId = TypedId<GameObject>;
using ComponentId = TypedId<Component>;

// Owned by the engine; every Ref points at the engine's one table.
class HandleTable {
 public:
  HandleTable() { slots_.push_back({}); }  // slot 0 stays empty
  ObjectId Allocate(Object* object);
  void Release(ObjectId id);
  Object* Resolve(ObjectId id) const {
    if (id.index == 0 || id.index >= slots_.size()) return nullptr;
    const Slot& s = slots_[id.index];
    return s.generation == id.generation ? s.object : nullptr;
  }
  size_t LiveCount() const { return slots_.size() - 1 - free_.size(); }

 private:
  struct Slot {
    uint32_t generation = 1;
    Object* object = nullptr;
  };
  std::vector<Slot> slots_;
  std::vector<uint32_t> free_;
};

}  // namespace mamori

#pragma once
// Base of everything a handle can point at: game objects and components.
#include "platform/core/Handle.h"

namespace mamori {

class Object {
 public:
  Object() = default;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object() = default;

  // The slot, whatever kind of object holds it; GameObject and Component
  // give typed ids of their own.
  ObjectId id() const { return id_; }
  const HandleTable* handleTable() const { return table_; }

 private:
  friend class World;
  ObjectId id_;
  const HandleTable* table_ = nullptr;
};

}  // namespace mamori

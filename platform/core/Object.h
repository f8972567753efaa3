#pragma once
// Base of everything a handle can point at: game objects and components.
#include <cstddef>
#include <new>

#include "platform/core/Handle.h"
#include "platform/core/ObjectHeap.h"

namespace mamori {

class Object {
 public:
  Object() = default;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object() = default;

  // Made in the object heap, beside the other objects of their size.
  static void* operator new(size_t size) { return ObjectHeap::AllocateObject(size); }
  static void* operator new(size_t size, std::align_val_t align) {
    if (static_cast<size_t>(align) > ObjectHeap::kLine) return ::operator new(size, align);
    return ObjectHeap::AllocateObject(size);
  }
  static void operator delete(void* block, size_t size) noexcept { ObjectHeap::FreeObject(block, size); }
  static void operator delete(void* block, size_t size, std::align_val_t align) noexcept {
    if (static_cast<size_t>(align) > ObjectHeap::kLine) return ::operator delete(block, size, align);
    ObjectHeap::FreeObject(block, size);
  }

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

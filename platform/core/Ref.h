#pragma once
// A handle to a game object or component that resolves to null once its
// target is destroyed (at the end of the frame in which Destroy was called).
// Refs must not outlive the engine that made their target.
#include <type_traits>

#include "platform/core/Object.h"

namespace mamori {

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) {  // NOLINT: implicit on purpose, like assigning a pointer
    if (target) {
      table_ = target->handleTable();
      id_ = target->id();
    }
  }
  template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
  Ref(const Ref<U>& other) : table_(other.table()), id_(other.id()) {}

  T* Get() const {
    if (!table_) return nullptr;
    return static_cast<T*>(table_->Resolve(id_));
  }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool IsSet() const { return static_cast<bool>(id_); }  // set once, alive or not
  void Reset() { *this = Ref(); }

  ObjectId id() const { return id_; }
  const HandleTable* table() const { return table_; }
  // Two engines' tables hand out the same slots: the table is part of the identity.
  friend bool operator==(const Ref& a, const Ref& b) { return a.table_ == b.table_ && a.id_ == b.id_; }

 private:
  const HandleTable* table_ = nullptr;
  ObjectId id_;
};

// Checked downcast of a ref: null unless the target is a U.
template <class U, class T>
Ref<U> RefCast(const Ref<T>& ref) {
  return Ref<U>(dynamic_cast<U*>(ref.Get()));
}

}  // namespace mamori

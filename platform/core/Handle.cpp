/*
 * Gives out and takes back the table's slots; a released slot is reused last in, first out, under
 * a raised generation, so an id from an earlier use no longer matches when Resolve compares it.
 */
#include "platform/core/Handle.h"

namespace mamori {

ObjectId HandleTable::Allocate(Object* object) {
  uint32_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    index = static_cast<uint32_t>(slots_.size());
    slots_.push_back({});
  }
  slots_[index].object = object;
  return {index, slots_[index].generation};
}

void HandleTable::Release(ObjectId id) {
  MAMORI_ASSERT(Resolve(id) != nullptr, "a slot was released twice or through a stale id");
  if (Resolve(id) == nullptr) return;
  Slot& s = slots_[id.index];
  s.object = nullptr;
  if (++s.generation == 0) s.generation = 1;  // wrapped: never hand out generation 0
  free_.push_back(id.index);
}

}  // namespace mamori

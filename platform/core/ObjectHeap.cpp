/*
 * Serves small blocks from free lists, one per size class, and cuts new ones from the newest
 * region when the list for that class is empty. Blocks above kMaxBlock bypass the regions, so Free
 * relies on the size to tell which way a block came. One mutex guards the free lists, the cutting
 * position and the region list. Objects reach one shared heap through AllocateObject and
 * FreeObject, unless the build checks addresses.
 */
#include "platform/core/ObjectHeap.h"

#include <cstdint>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace mamori {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kChecked = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kChecked = true;
#else
constexpr bool kChecked = false;
#endif
#else
constexpr bool kChecked = false;
#endif

void* MapRegion() {
  const size_t size = ObjectHeap::kRegion;
#if defined(__linux__)
  // Twice the size, so that an aligned region lies inside; the rest goes back.
  void* raw = mmap(nullptr, 2 * size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (raw == MAP_FAILED) throw std::bad_alloc();
  char* start = static_cast<char*>(raw);
  // Rounds up to a multiple of the region size; the mask works because that size is a power of
  // two. If the mapping starts at 3 MB, the region is 4 to 6 MB, and the pieces from 3 to 4 MB and
  // 6 to 7 MB are returned.
  char* aligned = reinterpret_cast<char*>((reinterpret_cast<uintptr_t>(start) + size - 1) & ~(size - 1));
  if (aligned > start) munmap(start, static_cast<size_t>(aligned - start));
  char* tail = aligned + size;
  if (tail < start + 2 * size) munmap(tail, static_cast<size_t>(start + 2 * size - tail));
  // A hint: where the system has no large pages free it gives small ones.
  madvise(aligned, size, MADV_HUGEPAGE);
  return aligned;
#else
  return ::operator new(size, std::align_val_t(size));
#endif
}

void UnmapRegion(void* region) {
#if defined(__linux__)
  munmap(region, ObjectHeap::kRegion);
#else
  ::operator delete(region, std::align_val_t(ObjectHeap::kRegion));
#endif
}

}  // namespace

ObjectHeap::~ObjectHeap() {
  for (void* region : regions_) UnmapRegion(region);
}

void ObjectHeap::NewRegion() {
  // Room for the pointer is made before mapping: push_back then cannot throw and lose a region
  // that nothing else records.
  regions_.reserve(regions_.size() + 1);
  char* region = static_cast<char*>(MapRegion());
  regions_.push_back(region);
  next_ = region;
  end_ = region + kRegion;
}

void* ObjectHeap::Allocate(size_t size) {
  if (size > kMaxBlock) return ::operator new(size, std::align_val_t(kLine));
  // Sizes round up to whole lines: 65 bytes give class 1, a block of 128; 1024 bytes give class
  // 15, the last. Zero counts as one byte, since ClassOf(0) would wrap around.
  const size_t c = ClassOf(size == 0 ? 1 : size);
  std::lock_guard lock(mutex_);
  if (FreeBlock* block = free_[c]) {
    free_[c] = block->next;
    return block;
  }
  const size_t bytes = (c + 1) * kLine;
  // The rest of a region too short for this block is left unused.
  if (static_cast<size_t>(end_ - next_) < bytes) NewRegion();
  void* block = next_;
  next_ += bytes;
  return block;
}

void ObjectHeap::Free(void* block, size_t size) noexcept {
  if (!block) return;
  if (size > kMaxBlock) {
    ::operator delete(block, std::align_val_t(kLine));
    return;
  }
  const size_t c = ClassOf(size == 0 ? 1 : size);
  std::lock_guard lock(mutex_);
  auto* freed = static_cast<FreeBlock*>(block);
  freed->next = free_[c];
  free_[c] = freed;
}

size_t ObjectHeap::regionCount() const {
  std::lock_guard lock(mutex_);
  return regions_.size();
}

namespace {

// Never destroyed: objects may be freed by other statics' destructors at exit.
ObjectHeap& Shared() {
  static ObjectHeap* heap = new ObjectHeap();
  return *heap;
}

}  // namespace

void* ObjectHeap::AllocateObject(size_t size) {
  if constexpr (kChecked) return ::operator new(size, std::align_val_t(kLine));
  return Shared().Allocate(size);
}

void ObjectHeap::FreeObject(void* block, size_t size) noexcept {
  if constexpr (kChecked) return ::operator delete(block, std::align_val_t(kLine));
  Shared().Free(block, size);
}

}  // namespace mamori

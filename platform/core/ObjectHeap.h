#pragma once
// Where game objects and components live: blocks in sizes of whole cache
// lines, carved from 2 MB regions asked of the system as large pages. A
// crowd's thousands of objects are read every frame in loops that jump from
// one to the next; spread over a general heap's small pages, most of those
// jumps missed the address cache as well as the data cache.
// Freed blocks are reused by the next object of their size; regions are kept
// until the heap goes (the shared one lasts as long as the program).
#include <cstddef>
#include <mutex>
#include <vector>

namespace mamori {

class ObjectHeap {
 public:
  static constexpr size_t kLine = 64;
  // Larger objects (or stricter alignments than a line) go to the global allocator.
  static constexpr size_t kMaxBlock = 1024;
  static constexpr size_t kRegion = size_t{2} << 20;

  ObjectHeap() = default;
  ObjectHeap(const ObjectHeap&) = delete;
  ObjectHeap& operator=(const ObjectHeap&) = delete;
  ~ObjectHeap();

  // Aligned to a line; throws std::bad_alloc when the system has no memory left.
  void* Allocate(size_t size);
  // `size` is the one given to Allocate.
  void Free(void* block, size_t size) noexcept;

  size_t regionCount() const;

  // The one objects are made in. Builds with address checks use the global
  // allocator instead, so that the checker sees every object's use after its free.
  static void* AllocateObject(size_t size);
  static void FreeObject(void* block, size_t size) noexcept;

 private:
  struct FreeBlock {
    FreeBlock* next;
  };
  static constexpr size_t kClasses = kMaxBlock / kLine;
  static size_t ClassOf(size_t size) { return (size + kLine - 1) / kLine - 1; }
  void NewRegion();

  mutable std::mutex mutex_;
  FreeBlock* free_[kClasses] = {};
  char* next_ = nullptr;  // the unused rest of the newest region
  char* end_ = nullptr;
  std::vector<void*> regions_;
};

}  // namespace mamori

#pragma once
// Replaces the global operator new with one that counts, so a benchmark can
// report allocations per frame. Include it from exactly one source of a
// benchmark program (each bench_*.cpp is a program of its own).
#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace bench {
inline std::atomic<long> g_allocations{0};
}  // namespace bench

// GCC cannot see that every allocation below comes from this malloc.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t n) {
  bench::g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

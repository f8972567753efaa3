// A qsort that puts equal elements in the opposite order from the C
// library's, loaded in front of it by the test that runs the navigation mesh
// pins with it: another library (musl's in the browser build) orders ties
// its own way, and no mesh may depend on which.
#include <cstddef>
#include <cstring>
#include <vector>

extern "C" void qsort(void* base, size_t count, size_t size, int (*compare)(const void*, const void*)) {
  // Insertion, stopping only before a strictly smaller element: a tie goes
  // in front of those it ties with, so their order comes out reversed.
  auto* bytes = static_cast<char*>(base);
  std::vector<char> held(size);
  for (size_t i = 1; i < count; ++i) {
    std::memcpy(held.data(), bytes + i * size, size);
    size_t j = i;
    for (; j > 0 && compare(bytes + (j - 1) * size, held.data()) >= 0; --j)
      std::memcpy(bytes + j * size, bytes + (j - 1) * size, size);
    std::memcpy(bytes + j * size, held.data(), size);
  }
}

#pragma once
// For the static_asserts that keep comments about where fields lie true.
// GCC computes offsetof for any class without virtual bases and only warns
// that the standard leaves that to the compiler; the checks say so once here.
#include <cstddef>
#include <cstdint>

#define MAMORI_LAYOUT_CHECKS_BEGIN \
  _Pragma("GCC diagnostic push") _Pragma("GCC diagnostic ignored \"-Winvalid-offsetof\"")
#define MAMORI_LAYOUT_CHECKS_END _Pragma("GCC diagnostic pop")

// The cache-line claims are about the 64-bit builds; the browser's wasm32
// has 4-byte pointers and packs the same fields tighter.
#if UINTPTR_MAX > 0xFFFFFFFFu
#define MAMORI_LAYOUT_ASSERT(condition, text) static_assert(condition, text)
#else
#define MAMORI_LAYOUT_ASSERT(condition, text) static_assert(true)
#endif

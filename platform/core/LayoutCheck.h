#pragma once
// For the static_asserts that keep comments about where fields lie true.
// GCC computes offsetof for any class without virtual bases and only warns
// that the standard leaves that to the compiler; the checks say so once here.
#include <cstddef>

#define MAMORI_LAYOUT_CHECKS_BEGIN \
  _Pragma("GCC diagnostic push") _Pragma("GCC diagnostic ignored \"-Winvalid-offsetof\"")
#define MAMORI_LAYOUT_CHECKS_END _Pragma("GCC diagnostic pop")

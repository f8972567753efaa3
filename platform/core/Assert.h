#pragma once
// MAMORI_ASSERT(cond, "sentence"): in the test build (MAMORI_ASSERTIONS) a
// broken invariant or a misuse stops the program with the sentence and where
// it was; elsewhere it costs nothing. Callers still fall back safely after it:
//   MAMORI_ASSERT(owner == this, "Destroy was given another engine's object");
//   if (owner != this) return;
#if defined(MAMORI_ASSERTIONS)
#include <cstdio>
#include <cstdlib>
#define MAMORI_ASSERT(cond, sentence)                                                               \
  do {                                                                                              \
    if (!(cond)) {                                                                                  \
      std::fprintf(stderr, "%s:%d: assertion failed (%s): %s\n", __FILE__, __LINE__, #cond, sentence); \
      std::abort();                                                                                 \
    }                                                                                               \
  } while (false)
#else
#define MAMORI_ASSERT(cond, sentence) \
  do {                                \
    (void)sizeof(!(cond));            \
  } while (false)
#endif

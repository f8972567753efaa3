#pragma once
// MAMORI_ASSERT(cond, "sentence"): in the test build (MAMORI_ASSERTIONS) a
// broken invariant of the engine's own bookkeeping stops the program with the
// sentence and where it was; elsewhere it costs nothing, and callers still
// fall back safely after it:
//   MAMORI_ASSERT(slot.live, "a slot that is not live was released");
//   if (!slot.live) return;
// Misuse by callers (another engine's object) is refused with a log error
// instead, so that the refusal itself can be tested.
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

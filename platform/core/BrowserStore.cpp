#include "platform/core/BrowserStore.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace mamori {

void PersistBrowserFiles() {
#ifdef __EMSCRIPTEN__
  // The page's glue queues one copy at a time and runs another after it when
  // more changed meanwhile (web/glue/store.js).
  EM_ASM({
    if (Module["mamoriPersist"]) Module["mamoriPersist"]();
  });
#endif
}

}  // namespace mamori

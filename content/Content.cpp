#include "content/Content.h"

#include "content/DemoScenes.h"
#include "content/LoadingOverlays.h"

namespace mamori {

void RegisterContent(Engine& engine) {
  RegisterLoadingOverlays(engine);
  RegisterDemoScenes(engine);
}

}  // namespace mamori

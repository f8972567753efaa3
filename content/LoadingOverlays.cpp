#include "content/LoadingOverlays.h"

#include "platform/core/Engine.h"
#include "platform/ui/Slider.h"

namespace mamori {

void RegisterLoadingOverlays(Engine& engine) {
  engine.resources().Register("UI/Canvas_Loading", [](Engine& e, Transform* parent) {
    World& world = e.world();
    GameObject* root = world.Create("Canvas_Loading", parent);
    GameObject* bar = world.Create("LoadingBar", &root->transform());
    bar->AddComponent<Slider>();
    world.Create("NowLoading", &root->transform());
    return root;
  });
  engine.resources().Register("UI/Canvas_Loading_NotFullScreen", [](Engine& e, Transform* parent) {
    World& world = e.world();
    GameObject* root = world.Create("Canvas_Loading_NotFullScreen", parent);
    world.Create("NowLoading", &root->transform());
    return root;
  });
}

}  // namespace mamori

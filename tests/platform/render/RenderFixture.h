#pragma once
// A headless engine with a 1920x1080 screen and a main camera 10 units above
// the origin looking straight down: orthographic size 5, so 108 pixels per
// world unit, world x to the right and world z up the screen.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Screen.h"
#include "platform/render/SpriteRenderer.h"

namespace mamori {

struct RenderFixture : ::testing::Test {
  Engine engine{EngineConfig{.seed = 1, .logEcho = false}};
  Screen& screen = engine.Service<Screen>();
  RenderSystem& rs = engine.Service<RenderSystem>();
  Camera* camera = nullptr;

  void SetUp() override { camera = MakeCamera("Main Camera", {0, 10, 0}); }

  Camera* MakeCamera(const std::string& name, glm::vec3 position, float size = 5) {
    GameObject* go = engine.world().Create(name);
    go->SetTag("MainCamera");
    go->transform().SetLocalPosition(position);
    go->transform().SetLocalEulerAngles({90, 0, 0});
    auto* cam = go->AddComponent<Camera>();
    cam->orthographicSize = size;
    return cam;
  }

  SpriteRenderer* MakeSprite(const std::string& image, glm::vec3 position, int layer = 0) {
    GameObject* go = engine.world().Create(image);
    go->transform().SetLocalPosition(position);
    go->SetLayer(layer);
    auto* sr = go->AddComponent<SpriteRenderer>();
    sr->sprite.image = image;
    return sr;
  }

  // Images (or texts) of the list's commands of one kind, in painting order.
  std::vector<std::string> Painted(DrawKind kind = DrawKind::Quad) {
    std::vector<std::string> out;
    for (const DrawCommand& c : rs.Build().commands())
      if (c.kind == kind) out.push_back(kind == DrawKind::Text ? c.text : c.image.str());
    return out;
  }
};

}  // namespace mamori

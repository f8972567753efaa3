#include "content/TapEffectTemplate.h"

#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"

namespace mamori {
namespace {

// Far off every field, so that a main camera drawing all layers still does
// not see the bursts.
constexpr glm::vec3 kEffectOrigin{1000, 1000, 0};

ParticleSystem* EffectParticles(World& world, const char* name, Transform* parent, const char* image) {
  GameObject* go = world.Create(name, parent);
  go->SetLayer(kTapEffectLayer);
  auto* particles = go->AddComponent<ParticleSystem>();
  particles->sprite = Sprite{image};
  particles->sortingOrder = 100;
  // A tap on the pause button would otherwise leave its burst frozen on it for the whole pause.
  particles->useUnscaledTime = true;
  return particles;
}

GameObject* BuildTapEffectCamera(Engine& engine, Transform* parent) {
  World& world = engine.world();
  GameObject* root = world.Create("TapEffectCamera", parent);
  root->SetLayer(kTapEffectLayer);
  root->transform().SetPosition(kEffectOrigin);  // looking along +z, screen up is +y
  auto* camera = root->AddComponent<Camera>();
  camera->depth = 50;
  camera->clearFlags = CameraClear::Nothing;
  camera->cullingMask = 1u << kTapEffectLayer;
  camera->orthographicSize = 5;

  // A soft ring where the finger landed ...
  ParticleSystem* circles = EffectParticles(world, "Circles", &root->transform(), "art/ui/circle.svg");
  circles->color = Color::Hex(0xFFF6D8, 0.85f);
  circles->lifetimeMin = 0.35f;
  circles->lifetimeMax = 0.45f;
  circles->speedMin = circles->speedMax = 0;
  circles->sizeMin = 0.8f;
  circles->sizeMax = 1.0f;
  circles->sortingOrder = 99;

  // ... and a star that jumps out of it.
  ParticleSystem* sparks = EffectParticles(world, "Sparks", &root->transform(), "art/effects/spark.svg");
  sparks->lifetimeMin = 0.5f;
  sparks->lifetimeMax = 0.7f;
  sparks->speedMin = 1.0f;
  sparks->speedMax = 2.0f;
  sparks->direction = {0, 1, 0};
  sparks->spreadDegrees = 70;
  sparks->gravity = {0, -4, 0};
  sparks->sizeMin = 0.8f;
  sparks->sizeMax = 1.0f;
  sparks->shrink = true;
  return root;
}

}  // namespace

void RegisterTapEffectTemplate(Engine& engine) { engine.resources().Register(kTapEffectCameraPath, BuildTapEffectCamera); }

}  // namespace mamori

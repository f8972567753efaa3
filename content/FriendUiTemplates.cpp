#include "content/FriendUiTemplates.h"

#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/render/TextMesh.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIFactory.h"

namespace mamori {
namespace {

// Over the friends (10) and their shots (15).
constexpr int kStarSortingOrder = 16;

GameObject* BuildDoNotFriendGene(Engine& engine, Transform* parent) {
  Image* mark = ui::CreateImage(engine.world(), "DoNotFriendGene", parent,
                                RectDef::At({0.5f, 0.5f}, {0, 0}, {120, 120}), Color::White(),
                                Sprite{"art/ui/no_place.svg"});
  mark->raycastTarget = false;
  return &mark->gameObject();
}

// Gold letters on a dark shadow, so that they read on grass and on path alike.
GameObject* BuildEnhanceStar(Engine& engine, Transform* parent) {
  World& world = engine.world();
  GameObject* root = world.Create("EnhanceStar", parent);
  auto label = [&](const char* name, glm::vec3 at, Color color, int order) {
    GameObject* go = world.Create(name, &root->transform());
    go->transform().SetLocalPosition(at);
    auto* text = go->AddComponent<TextMesh>();
    text->fontSize = 0.46f;
    text->color = color;
    text->sortingOrder = order;
  };
  // The label stands turned up to face the camera: its local y is up the screen.
  label("Shadow", {0.025f, -0.025f, 0}, Color::Hex(0x3A2A10), kStarSortingOrder);
  label("Star", {0, 0, 0}, Color::Hex(0xFFD23A), kStarSortingOrder + 1);
  return root;
}

GameObject* BuildEnhanceSound(Engine& engine, Transform* parent) {
  GameObject* go = engine.world().Create("SE_Enhance", parent);
  auto* source = go->AddComponent<AudioSource>();
  source->clip = engine.Service<AudioSystem>().LoadClip(kEnhanceSoundClip);
  source->volume = 0.8f;
  if (source->clip) source->Play();
  return go;
}

}  // namespace

void RegisterFriendUiTemplates(Engine& engine) {
  engine.resources().Register(kDoNotFriendGeneTemplate, BuildDoNotFriendGene);
  engine.resources().Register(kEnhanceStarTemplate, BuildEnhanceStar);
  engine.resources().Register(kEnhanceSoundTemplate, BuildEnhanceSound);
}

}  // namespace mamori

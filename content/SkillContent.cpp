/*
 * Builds the pictures, particles and sounds that go with a friend's special skill. The builders
 * are registered as templates under path strings, and the same strings are written into the skill
 * records, so the two sides meet only through those paths. What differs between kinds is looked up
 * by FriendIndex, which makes the order of the tables matter. The cut-in moves by real-time
 * tweens, while the field effects are mostly one-shot bursts, with a glow that goes on for as long
 * as its object exists.
 */
#include "content/SkillContent.h"

#include <array>
#include <string>
#include <vector>

#include "content/FriendTemplates.h"
#include "friends/ParamFriendTable.h"
#include "friends/mbFriendSpecialSkill.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIFactory.h"
#include "presentation/ParticleBurst.h"
#include "presentation/mbAspectCameraCanvas.h"

namespace mamori {
namespace {

// Over the battle screen, under the loading overlays.
constexpr int kCutInSortingOrder = 40;
// Auras lie under the friends (10); what flies up goes over everything on the field.
constexpr int kAuraSortingOrder = 9;
constexpr int kSkillEffectSortingOrder = 19;

struct SkillLook {
  Color band;   // the banner's colour
  Color ink;    // the shadow under the skill's name
  const char* sound;
};
// Read by FriendIndex, so the rows have to stay in that order. A row too many does not compile,
// but a missing one would leave the last kind with a null sound path.
const std::array<SkillLook, kFriendKindCount> kSkillLooks{{
    {Color::Hex(0xF08A2C), Color::Hex(0x7A3A0A), "sounds/ss_friend001.ogg"},
    {Color::Hex(0xE85A72), Color::Hex(0x7A1A30), "sounds/ss_friend002.ogg"},
    {Color::Hex(0x3C9BE0), Color::Hex(0x0E3A66), "sounds/ss_friend003.ogg"},
    {Color::Hex(0x8458B4), Color::Hex(0x2E1650), "sounds/ss_friend004.ogg"},
    {Color::Hex(0xFF86B0), Color::Hex(0x8A2450), "sounds/ss_friend005.ogg"},
    {Color::Hex(0xC8402E), Color::Hex(0x4A0E06), "sounds/ss_friend006.ogg"},
}};

constexpr const char* kPunchField = "Skills/NekoPunch_Field";
constexpr const char* kPunchHit = "Skills/NekoPunch_Hit";
constexpr const char* kGuardHearts = "Skills/Banken_Hearts";
constexpr const char* kCheerAura = "Skills/Ouen_Aura";
constexpr const char* kCheerUp = "Skills/Ouen_Up";

// Each skill's effects, by the index the skill gives them.
const std::vector<std::string>& EffectsOf(eFriendID id) {
  // Rows follow FriendIndex, and the position inside a row is the index by which the skill asks
  // for an effect, so reordering a row changes which effect appears. An empty row is a skill
  // without field effects.
  static const std::array<std::vector<std::string>, kFriendKindCount> kEffects{{
      {kPunchField, kPunchHit},
      {kGuardHearts},
      {},
      {},
      {kCheerAura, kCheerUp},
      {},
  }};
  return kEffects[FriendIndex(id)];
}

}  // namespace

// Registration and the skill records both take the path from here, so a change to its form reaches
// both.
std::string CutInPath(eFriendID id) { return "Skills/CutIn_" + std::string(FriendIDName(id)); }

namespace {
std::string SoundPath(eFriendID id) { return "Skills/Sound_" + std::string(FriendIDName(id)); }

// Slides a UI rectangle along x to where it stands, in real time: the game is frozen meanwhile.
void SlideIn(RectTransform& rect, float fromX, float seconds, float delay, tween::EaseType ease) {
  // The laid-out position is the end of the slide and must be read before the rectangle is moved.
  // The move happens at once, not when the delay is over, so the picture waits at its starting
  // point: the friend stands at x 1400 for 0.08 seconds, then slides to 560.
  const glm::vec2 to = rect.anchoredPosition();
  rect.SetAnchoredPosition({fromX, to.y});
  RectTransform* target = &rect;  // the tween ends with the object
  tween::Value(rect.gameObject(), fromX, to.x, seconds, [target, y = to.y](float x) {
    target->SetAnchoredPosition({x, y});
  })
      .Ease(ease)
      .Delay(delay)
      .RealTime();
}

Image* Picture(World& world, const char* name, Transform* parent, const RectDef& def, Color color, Sprite sprite) {
  Image* image = ui::CreateImage(world, name, parent, def, color, std::move(sprite));
  image->raycastTarget = false;  // the cut-in only shows; the battle's buttons stay reachable
  return image;
}

// The whole screen: a flash, a dimmed field, the kind's banner sweeping in
// from the left with speed lines, the friend jumping in from the right and
// the skill's name stamped on the banner.
GameObject* BuildCutIn(Engine& engine, Transform* parent, eFriendID id) {
  World& world = engine.world();
  const SkillLook& look = kSkillLooks[FriendIndex(id)];
  const ParamFriend* param = engine.Service<ParamFriendTable>().Get(id).get();

  // The caller's parent holds the canvas, and all the pictures hang below it, so removing the
  // returned object takes the whole cut-in with it.
  Canvas* canvas = ui::CreateCanvas(world, "CutIn_" + std::string(FriendIDName(id)), kCutInSortingOrder, parent);
  canvas->gameObject().AddComponent<mbAspectCameraCanvas>();
  Transform* root = &canvas->transform();

  Picture(world, "Dim", root, RectDef::Stretch(), Color{0.05f, 0.05f, 0.12f, 0.45f}, {});

  // Rests at x 0 and starts at -2100. At 2000 wide and centred on its position, it begins with its
  // right end at -1100 from the middle of the screen.
  Image* band = Picture(world, "Band", root, RectDef::At({0.5f, 0.5f}, {0, 10}, {2000, 420}), look.band,
                        Sprite{"art/skills/cutin_band.svg"});
  SlideIn(*band->rectTransform(), -2100, 0.28f, 0, tween::EaseType::OutExpo);
  // A child of the band, so it sweeps in with the banner and its own movement is added to the
  // banner's.
  Image* lines = Picture(world, "SpeedLines", &band->transform(), RectDef::Stretch(20), Color{1, 1, 1, 0.8f},
                         Sprite{"art/skills/cutin_lines.svg"});
  // The lines keep rushing past while the banner stands.
  RectTransform* linesRect = lines->rectTransform();
  // Runs 520 units in 1.2 seconds, well beyond the banner's slide of 0.28 seconds. Linear easing
  // keeps the speed even.
  tween::Value(lines->gameObject(), 260, -260, 1.2f, [linesRect](float x) { linesRect->SetAnchoredPosition({x, 0}); })
      .Ease(tween::EaseType::Linear)
      .RealTime();

  Image* rays = Picture(world, "Rays", root, RectDef::At({0.5f, 0.5f}, {560, 40}, {760, 760}),
                        Color{1, 1, 1, 0.9f}, Sprite{"art/skills/burst_rays.svg"});
  // Grows from a fifth of its size around the same point where the friend lands, starting 0.02
  // seconds after the friend sets off.
  tween::ScaleFrom(rays->transform(), glm::vec3(0.2f), 0.4f).Delay(0.1f).RealTime();
  Image* friendArt = Picture(world, "Friend", root, RectDef::At({0.5f, 0.5f}, {560, 40}, {480, 480}), Color::White(),
                             Sprite{FriendLookOf(id).sprite});
  SlideIn(*friendArt->rectTransform(), 1400, 0.35f, 0.08f, tween::EaseType::OutBack);

  // A kind without a record still gets its cut-in: the name stays empty and the caption shows only
  // its fixed ending.
  const std::string kind = param ? param->m_name : std::string();
  const std::string name = param ? param->m_specialSkillName : std::string();
  Transform* titleT = ui::CreateRect(world, "Title", root, RectDef::At({0.5f, 0.5f}, {-230, 10}, {1300, 360}));
  ui::CreateText(world, "Caption", titleT, RectDef::At({0.5f, 1}, {6, -34}, {1200, 70}), kind + "のスペシャルスキル",
                 52, Color::White(), TextAlign::MiddleCenter)
      ->wrap = false;
  // Made before the white name so that it lies beneath, and set 10 to the right and 10 lower: (10,
  // -34) against (0, -24). Text, size and box have to match the name's or the shadow comes apart
  // from it.
  ui::CreateText(world, "NameShadow", titleT, RectDef::At({0.5f, 0.5f}, {10, -34}, {1300, 190}), name, 140,
                 look.ink, TextAlign::MiddleCenter)
      ->wrap = false;
  ui::CreateText(world, "Name", titleT, RectDef::At({0.5f, 0.5f}, {0, -24}, {1300, 190}), name, 140,
                 Color::White(), TextAlign::MiddleCenter)
      ->wrap = false;
  // Scales the common parent, so caption, shadow and name shrink from 1.8 times their size as one
  // piece.
  tween::ScaleFrom(*titleT, glm::vec3(1.8f), 0.3f).Delay(0.12f).Ease(tween::EaseType::OutBack).RealTime();

  // The flash comes last so it lies over everything, and fades fast.
  Image* flash = Picture(world, "Flash", root, RectDef::Stretch(), Color{1, 1, 1, 0.85f}, {});
  // Only the alpha runs down, from the same 0.85 the picture was created with; a different start
  // value would show as a jump.
  tween::Value(flash->gameObject(), 0.85f, 0, 0.25f, [flash](float a) { flash->color.a = a; }).RealTime();
  return &canvas->gameObject();
}

// A clip that could not be loaded leaves a silent object rather than none, so the caller gets
// something to hold in either case.
GameObject* BuildSound(Engine& engine, Transform* parent, eFriendID id) {
  GameObject* go = engine.world().Create("SS_Sound", parent);
  auto* source = go->AddComponent<AudioSource>();
  source->clip = engine.Service<AudioSystem>().LoadClip(kSkillLooks[FriendIndex(id)].sound);
  source->volume = 0.9f;
  if (source->clip) source->Play();
  return go;
}

// Filled by position in the brace lists below, so the order of the fields is part of their
// meaning. Size, speed and life are upper limits, from which Burst derives the lower ones; gravity
// and shrink may be left out.
struct BurstDef {
  const char* image;
  int count;
  float size;
  float speed;
  float spread;
  float life;
  glm::vec3 gravity{0.0f};
  bool shrink = false;
};

// A one-shot burst that removes itself once its particles are gone.
GameObject* Burst(World& world, std::string name, Transform* parent, const BurstDef& def) {
  GameObject* go = world.Create(std::move(name), parent);
  auto* particles = go->AddComponent<ParticleSystem>();
  particles->sprite = Sprite{def.image};
  // Spreads the particles out so they do not move and vanish in step: a life of 1.4 gives 0.98 to
  // 1.4 seconds, and a speed of 1.2 gives 0.6 to 1.2.
  particles->lifetimeMin = def.life * 0.7f;
  particles->lifetimeMax = def.life;
  particles->speedMin = def.speed * 0.5f;
  particles->speedMax = def.speed;
  particles->direction = {0, 0, 1};  // up the screen
  particles->spreadDegrees = def.spread;
  particles->sizeMin = def.size * 0.7f;
  particles->sizeMax = def.size;
  particles->gravity = def.gravity;
  particles->shrink = def.shrink;
  particles->sortingOrder = kSkillEffectSortingOrder;
  auto* burst = go->AddComponent<ParticleBurst>();
  burst->count = def.count;
  // Counts from the longest possible particle life with 0.1 seconds to spare, so the object does
  // not go while a particle is still showing.
  burst->lifeSeconds = def.life + 0.1f;
  return go;
}

// Paw prints rain on the whole field; kept by the skill for a while, then removed.
GameObject* BuildPunchField(Engine& engine, Transform* parent) {
  World& world = engine.world();
  GameObject* root = world.Create("NekoPunch_Field", parent);
  root->transform().SetLocalPosition({0, 0.2f, 0});
  // Three rows of four bursts, with three paws in each, make 36 paws. The columns stand at x -8.5,
  // -2.83, 2.83 and 8.5, the rows at z -3.8, 0 and 3.8. The middle row is shifted by 1.4, to -7.1
  // up to 9.9, so the paws do not line up in a plain grid.
  for (int i = 0; i < 12; ++i) {
    const float x = -8.5f + 17.0f * static_cast<float>(i % 4) / 3.0f + (i / 4 == 1 ? 1.4f : 0.0f);
    const float z = -3.8f + 3.8f * static_cast<float>(i / 4);
    GameObject* paw = Burst(world, "Paws", &root->transform(),
                            {"art/skills/paw.svg", 3, 1.4f, 1.2f, 180, 1.4f, {0, 0, 0}, true});
    paw->transform().SetLocalPosition({x, 0, z});
  }
  return root;
}

GameObject* BuildPunchHit(Engine& engine, Transform* parent) {
  World& world = engine.world();
  // The impact is a single particle with speed 0, so it stays on the spot and shrinks away there.
  GameObject* root = Burst(world, "NekoPunch_Hit", parent, {"art/skills/impact.svg", 1, 1.3f, 0, 0, 0.45f, {}, true});
  Burst(world, "Paws", &root->transform(), {"art/skills/paw.svg", 4, 0.6f, 2.5f, 70, 0.6f, {0, 0, -4}});
  return root;
}

GameObject* BuildGuardHearts(Engine& engine, Transform* parent) {
  World& world = engine.world();
  // A plain holder that offsets the three bursts together. The bursts remove themselves, but this
  // object has no burst of its own and stays until its owner removes it.
  GameObject* root = world.Create("Banken_Hearts", parent);
  root->transform().SetLocalPosition({0, 0.3f, -1});
  Burst(world, "Hearts", &root->transform(), {"art/skills/heart_plus.svg", 2, 1.6f, 1.5f, 10, 2.2f});
  Burst(world, "Small", &root->transform(), {"art/friends/hit_heart.svg", 14, 0.5f, 3.5f, 100, 1.6f, {0, 0, -1.5f}});
  Burst(world, "Sparks", &root->transform(), {"art/effects/spark.svg", 10, 0.35f, 4.5f, 180, 0.9f});
  return root;
}

// Glows under a friend while its power is doubled, sparkles rising from it.
GameObject* BuildCheerAura(Engine& engine, Transform* parent) {
  World& world = engine.world();
  GameObject* root = world.Create("Ouen_Aura", parent);
  auto* ring = root->AddComponent<SpriteRenderer>();
  ring->sprite = Sprite{"art/skills/aura.svg", {0, 0, 1, 1}, {1.6f, 1.6f}, {0.5f, 0.5f}};
  ring->sortingOrder = kAuraSortingOrder;
  tween::PunchScale(root->transform(), glm::vec3(0.25f), 1.0f, 2, 1);
  // Unlike the bursts, this system keeps emitting and has no end of its own, so the glow lasts
  // until the object is removed. With 3 particles a second living at most 0.9 seconds, about three
  // are in the air at once.
  auto* sparkles = root->AddComponent<ParticleSystem>();
  sparkles->sprite = Sprite{"art/effects/spark.svg"};
  sparkles->emissionRate = 3;
  sparkles->playOnAwake = true;
  sparkles->lifetimeMin = 0.6f;
  sparkles->lifetimeMax = 0.9f;
  sparkles->speedMin = 0.6f;
  sparkles->speedMax = 1.0f;
  sparkles->direction = {0, 0, 1};
  sparkles->spreadDegrees = 30;
  sparkles->sizeMin = 0.15f;
  sparkles->sizeMax = 0.25f;
  sparkles->shrink = true;
  sparkles->sortingOrder = kSkillEffectSortingOrder;
  return root;
}

GameObject* BuildCheerUp(Engine& engine, Transform* parent) {
  World& world = engine.world();
  // The root is a burst too and goes after 1.3 seconds. The sparks below it are done after 0.8, so
  // they are not cut short; keep the root's life the longer one.
  GameObject* root = Burst(world, "Ouen_Up", parent, {"art/skills/atk_up.svg", 1, 0.7f, 1.2f, 0, 1.2f});
  Burst(world, "Sparks", &root->transform(), {"art/effects/spark.svg", 6, 0.25f, 2.0f, 60, 0.7f});
  return root;
}

}  // namespace

void RegisterSkillContent(Engine& engine) {
  Resources& resources = engine.resources();
  for (eFriendID id : kAllFriendIDs) {
    // The id is captured by value because the builder runs later, when the loop variable is gone.
    // The engine comes in as an argument instead of being captured.
    resources.Register(CutInPath(id), [id](Engine& e, Transform* parent) { return BuildCutIn(e, parent, id); });
    resources.Register(SoundPath(id), [id](Engine& e, Transform* parent) { return BuildSound(e, parent, id); });
  }
  resources.Register(kPunchField, BuildPunchField);
  resources.Register(kPunchHit, BuildPunchHit);
  resources.Register(kGuardHearts, BuildGuardHearts);
  resources.Register(kCheerAura, BuildCheerAura);
  resources.Register(kCheerUp, BuildCheerUp);
}

void AuthorSpecialSkills(Engine& engine, mbFriendSpecialSkill& skills) {
  const ParamFriendTable& table = engine.Service<ParamFriendTable>();
  for (eFriendID id : kAllFriendIDs) {
    // Writes only paths and the description, and builds nothing. The paths must have been
    // registered by the time the skill creates objects from them. ParamFriendTable has to be
    // available as a service before this call.
    cSpecialSkillElement& element = skills.m_specialSkillElements[FriendIndex(id)];
    element.m_cutInPrefab = CutInPath(id);
    element.m_gameObjects = EffectsOf(id);
    element.m_sound = SoundPath(id);
    element.m_ss_descriptionText = table.Get(id);
  }
}

}  // namespace mamori

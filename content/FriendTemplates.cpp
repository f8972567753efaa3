/*
 * Builds the battle's friends, their shots, beams and hit effects as small object trees, each made
 * on demand by a function registered under a template path. Registration runs in a fixed order:
 * shots, beams and hits go in first from the static tables here, so that each kind's parameters
 * can then be checked against the paths the engine knows. A kind that passes is put in the shared
 * ParamFriendTable and gets its placed-friend template. A kind that fails is reported to the log
 * and to ContentProblems, and the loop goes on with the next.
 */
#include "content/FriendTemplates.h"

#include <array>

#include "content/ContentProblems.h"
#include "friends/ParamFriend.h"
#include "friends/ParamFriendTable.h"
#include "friends/mbFriendBehaviour.h"
#include "friends/mbFriendInfo.h"
#include "game/eLayers.h"
#include "platform/core/DataReader.h"
#include "platform/core/Engine.h"
#include "platform/core/Quote.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Animator.h"
#include "platform/render/BeamRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "presentation/ParticleBurst.h"

namespace mamori {
namespace {

// Friends stand with the enemies; what they throw flies over both.
constexpr int kFriendSortingOrder = 10;
constexpr int kShotSortingOrder = 15;
// Above the shots' 15, so a burst is drawn over the shot or beam it overlaps.
constexpr int kHitSortingOrder = 18;

// Indexed by FriendIndex, so the rows must stay in the order of the kinds. A new kind without a
// row would still compile and get an empty sprite path at size 1.
const std::array<FriendLook, kFriendKindCount> kLooks{{
    {"art/friends/friend_cat.svg", 1.0f},
    {"art/friends/friend_dog.svg", 1.0f},
    {"art/friends/friend_frog.svg", 1.0f},
    {"art/friends/friend_owl.svg", 1.05f},
    {"art/friends/friend_rabbit.svg", 1.0f},
    {"art/friends/friend_bear.svg", 1.2f},
}};

struct ThrownLook {
  const char* path;
  const char* image;
  float size;
};
// A kind's file refers to these rows by path, so after a rename here the check rejects a kind that
// still uses the old one.
const ThrownLook kThrown[] = {
    {"Trajectory/Yarn", "art/friends/shot_yarn.svg", 0.4f},
    {"Trajectory/Bone", "art/friends/shot_bone.svg", 0.4f},
    {"Trajectory/Feather", "art/friends/shot_feather.svg", 0.45f},
    {"Trajectory/Carrot", "art/friends/shot_carrot.svg", 0.45f},
};

struct BeamLook {
  const char* path;
  const char* image;
  // The length is no part of the look: it comes with the registration, since it depends on the
  // kind that fires the beam.
  float width;
};
const BeamLook kBeams[] = {
    {"Trajectory/WaterBeam", "art/friends/beam_water.svg", 0.35f},
    {"Trajectory/RoarBeam", "art/friends/beam_roar.svg", 0.9f},
};

struct HitLook {
  const char* path;
  const char* image;
  // Also picks the style of the burst in BuildHit: a single particle goes straight and shrinks,
  // several fan out without shrinking.
  int count;
  float size;
  float speed;
  float gravity;  // towards the bottom of the screen
};
const HitLook kHits[] = {
    {"Effects/Hit_Star", "art/effects/spark.svg", 5, 0.35f, 2.0f, 0},
    {"Effects/Hit_Pop", "art/friends/hit_pop.svg", 1, 0.8f, 0, 0},
    {"Effects/Hit_Splash", "art/friends/hit_splash.svg", 6, 0.3f, 2.5f, 6},
    {"Effects/Hit_Heart", "art/friends/hit_heart.svg", 3, 0.35f, 1.2f, 0},
    {"Effects/Hit_Boom", "art/friends/hit_boom.svg", 2, 1.2f, 0.3f, 0},
};

// Squash, stretch, then back to the standing picture, which it keeps.
AnimationState AttackState(const Sprite& idle) {
  Sprite squash = idle, stretch = idle;
  // Widening goes with flattening, so the body seems to keep its bulk: at size 1 the frames are
  // 1.18 by 0.86 and 0.9 by 1.12, both about 1.01 in area.
  squash.size = idle.size * glm::vec2(1.18f, 0.86f);
  stretch.size = idle.size * glm::vec2(0.9f, 1.12f);
  return AnimationState{{squash, stretch, idle}, 10, false};
}

GameObject* BuildFriend(Engine& engine, Transform* parent, const std::shared_ptr<const ParamFriend>& param,
                        const FriendLook& look) {
  World& world = engine.world();
  const std::string& path = param->m_friendPrefab;
  // Drops the folder: "Friend/Friend001" gives "Friend001". A path without a slash is kept whole,
  // since npos + 1 wraps round to 0.
  GameObject* root = world.Create(path.substr(path.find('/') + 1), parent);
  root->SetTag("Friend");
  root->SetLayer(LayerIndex(eLayers::FriendColider));
  // The collider sits on the root and the picture on a child, so attack frames that resize the
  // sprite leave the radius alone: 0.54 for a size of 1.2.
  root->AddComponent<SphereCollider>()->SetRadius(look.bodyRadius());

  GameObject* body = world.Create("Sprite", &root->transform());
  const Sprite idle{look.sprite, {0, 0, 1, 1}, {look.size, look.size}, {0.5f, 0.5f}};
  auto* sprite = body->AddComponent<SpriteRenderer>();
  sprite->sprite = idle;
  sprite->sortingOrder = kFriendSortingOrder;
  auto* animator = body->AddComponent<Animator>();
  animator->AddState("Idle", AnimationState{{idle}, 1, false});
  animator->AddState("Attack", AttackState(idle));
  animator->defaultState = "Idle";

  // Where the shots start from: the friend's hands, a little up the screen.
  GameObject* shotObj = world.Create("ShotObj", &root->transform());
  shotObj->transform().SetLocalPosition({0, 0, 0.15f * look.size});

  auto* info = root->AddComponent<mbFriendInfo>();
  info->m_paramFriend = param;
  auto* behaviour = root->AddComponent<mbFriendBehaviour>();
  behaviour->m_shotObj = shotObj;
  return root;
}

GameObject* BuildThrown(Engine& engine, Transform* parent, const ThrownLook& look) {
  const std::string path = look.path;
  GameObject* root = engine.world().Create(path.substr(path.find('/') + 1), parent);
  auto* sprite = root->AddComponent<SpriteRenderer>();
  sprite->sprite = Sprite{look.image, {0, 0, 1, 1}, {look.size, look.size}, {0.5f, 0.5f}};
  sprite->sortingOrder = kShotSortingOrder;
  return root;
}

GameObject* BuildBeam(Engine& engine, Transform* parent, const BeamLook& look, float length) {
  const std::string path = look.path;
  GameObject* root = engine.world().Create(path.substr(path.find('/') + 1), parent);
  auto* beam = root->AddComponent<BeamRenderer>();
  beam->sprite = Sprite{look.image};
  beam->length = length;
  beam->width = look.width;
  beam->sortingOrder = kShotSortingOrder;
  return root;
}

GameObject* BuildHit(Engine& engine, Transform* parent, const HitLook& look) {
  const std::string path = look.path;
  GameObject* root = engine.world().Create(path.substr(path.find('/') + 1), parent);
  auto* particles = root->AddComponent<ParticleSystem>();
  particles->sprite = Sprite{look.image};
  particles->lifetimeMin = 0.3f;
  particles->lifetimeMax = 0.5f;
  // Speeds spread from 60% to 100% of the row's value: Hit_Splash flies at 1.5 to 2.5, while
  // Hit_Pop, at 0, stays where it bursts.
  particles->speedMin = look.speed * 0.6f;
  particles->speedMax = look.speed;
  particles->direction = {0, 0, 1};  // up the screen
  particles->spreadDegrees = look.count > 1 ? 80.0f : 0.0f;
  // The table counts gravity downwards but z runs up the screen, hence the minus: 6 becomes -6.
  particles->gravity = {0, 0, -look.gravity};
  particles->sizeMin = look.size * 0.8f;
  particles->sizeMax = look.size;
  particles->shrink = look.count == 1;
  particles->sortingOrder = kHitSortingOrder;
  auto* burst = root->AddComponent<ParticleBurst>();
  burst->count = look.count;
  // Longer than the longest particle life of 0.5, so the last particle is done before the burst's
  // time is up.
  burst->lifeSeconds = 0.6f;
  return root;
}

}  // namespace

const FriendLook& FriendLookOf(eFriendID id) { return kLooks.at(FriendIndex(id)); }

// Registers a beam's path once more when the kind names it, now with the attack radius as its
// length. This relies on the later registration replacing the general one, so it must run after
// the loops over the static tables.
void RegisterFriendTemplate(Engine& engine, std::shared_ptr<const ParamFriend> param, const FriendLook& look) {
  for (const BeamLook& beam : kBeams)
    if (param->m_trajectoryRazer == beam.path)
      engine.resources().Register(beam.path, [beam, length = param->m_atkRadius](Engine& e, Transform* parent) {
        return BuildBeam(e, parent, beam, length);
      });
  // The function keeps its own share of param and a copy of look, so both outlive this call.
  engine.resources().Register(param->m_friendPrefab, [param, look](Engine& e, Transform* parent) {
    return BuildFriend(e, parent, param, look);
  });
}

void CheckFriendTemplates(Engine& engine, const ParamFriend& param, const std::filesystem::path& file) {
  // An empty path means the kind has no such effect or shot, and passes. The m_friendPrefab path
  // is not checked, because it is registered only after this check.
  auto check = [&](const std::string& path, const std::string& field) {
    if (!path.empty() && !engine.resources().Has(path))
      throw DataError(file.string() + ": field " + field + ": no template " + Quote(path));
  };
  for (size_t i = 0; i < param.m_effects.size(); ++i) check(param.m_effects[i], "m_effects[" + std::to_string(i) + "]");
  check(param.m_trajectory, "m_trajectory");
  check(param.m_trajectoryRazer, "m_trajectoryRazer");
}

void RegisterFriendContent(Engine& engine, const std::filesystem::path& folder) {
  for (const ThrownLook& look : kThrown)
    engine.resources().Register(look.path,
                                [look](Engine& e, Transform* parent) { return BuildThrown(e, parent, look); });
  // The length of 3 serves until a kind names the beam. Registering every beam up front also lets
  // the check below find it.
  for (const BeamLook& look : kBeams)
    engine.resources().Register(look.path,
                                [look](Engine& e, Transform* parent) { return BuildBeam(e, parent, look, 3); });
  for (const HitLook& look : kHits)
    engine.resources().Register(look.path, [look](Engine& e, Transform* parent) { return BuildHit(e, parent, look); });

  ParamFriendTable& table = engine.Service<ParamFriendTable>();
  for (eFriendID id : kAllFriendIDs) {
    // The try stands inside the loop so that one bad kind does not stop the rest. The check comes
    // before Set, which keeps a kind with a missing template out of the table.
    try {
      auto param = std::make_shared<const ParamFriend>(LoadFriendKind(folder, id));
      CheckFriendTemplates(engine, *param, folder / (std::string(FriendIDName(id)) + ".json"));
      table.Set(param);
      RegisterFriendTemplate(engine, param, FriendLookOf(id));
    } catch (const DataError& error) {
      engine.log().Error(error.what());
      // Scenes ask for these entries later: the level-up room opens as an error screen if there is
      // one for Friends.
      engine.Service<ContentProblems>().Add(ContentArea::Friends, error.what());
    }
  }
}

}  // namespace mamori

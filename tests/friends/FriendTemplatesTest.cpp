/*
 * Puts the shipped friend kinds into a running battle and checks them from two sides. One test
 * inspects the placed objects: names, components, and whether a ray through the screen finds them.
 * The other lets them fight and gathers the pictures named in the draw commands. Both need
 * StartBattle first.
 */
#include <gtest/gtest.h>

#include <set>

#include "friends/ParamFriendTable.h"
#include "game/eLayers.h"
#include "platform/backend/HeadlessBackend.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Animator.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "tests/friends/FriendWorld.h"

namespace mamori {
namespace {
using namespace mamori::test;

struct FriendTemplatesTest : FriendWorld {
  std::shared_ptr<const ParamFriend> Shipped(eFriendID id) { return engine.Service<ParamFriendTable>().Get(id); }
};

TEST_F(FriendTemplatesTest, EachPlacedFriendCarriesWhatCombatAndPlacementNeed) {
  ASSERT_NO_FATAL_FAILURE(StartBattle());
  for (eFriendID id : kAllFriendIDs) {
    SCOPED_TRACE(FriendIDName(id));
    auto kind = Shipped(id);
    ASSERT_NE(kind, nullptr);
    // The row is 3 apart along x: index 0 stands at -7.5 and index 5 at 7.5.
    const glm::vec2 at{-7.5f + 3 * static_cast<float>(FriendIndex(id)), 3};
    GameObject* f = PlaceFriend(kind, at);
    ASSERT_NE(f, nullptr);
    Frame();
    // Dropping seven characters removes the leading "Friend/", so "Friend/Friend001" gives an
    // object named "Friend001(Clone)".
    EXPECT_EQ(f->name(), kind->m_friendPrefab.substr(7) + "(Clone)");
    EXPECT_EQ(f->tag(), "Friend");
    EXPECT_EQ(f->layer(), LayerIndex(eLayers::FriendColider));
    mbFriendInfo* info = Info(f);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->ID(), id);
    EXPECT_EQ(info->AtkRadius(), kind->m_atkRadius);
    EXPECT_EQ(info->Trajectory(), kind->m_trajectory);
    mbFriendBehaviour* behaviour = Behaviour(f);
    ASSERT_NE(behaviour, nullptr);
    ASSERT_TRUE(behaviour->m_shotObj);
    EXPECT_TRUE(behaviour->m_shotObj->transform().IsChildOf(&f->transform()));
    ASSERT_TRUE(behaviour->m_spriteR);
    EXPECT_EQ(behaviour->m_spriteR->gameObject().name(), "Sprite");
    ASSERT_TRUE(behaviour->m_aniCon);
    EXPECT_TRUE(behaviour->m_aniCon->HasState("Attack"));
    // A tap on the friend finds it: the placement ray hits its own collider on layer 10.
    Camera* camera = Camera::main(engine);
    ASSERT_NE(camera, nullptr);
    const glm::vec3 screen = camera->WorldToScreenPoint(f->transform().position());
    RaycastHit hit;
    // The mask leaves out layer 2 only, so another collider in front of the friend would take the
    // hit and fail the test.
    ASSERT_TRUE(engine.Service<Physics>().Raycast(camera->ScreenPointToRay({screen.x, screen.y}), hit,
                                                  Physics::kInfinity, ~(1u << 2)));
    EXPECT_EQ(hit.gameObject(), f);
    EXPECT_EQ(hit.collider->GetComponent<mbFriendInfo>(), info);
  }
}

// Six kinds fighting for a few seconds: every picture they show is real art.
TEST_F(FriendTemplatesTest, TheSixKindsShowTheirOwnArtAndTheirShots) {
  ASSERT_NO_FATAL_FAILURE(StartBattle());
  RenderSystem& render = engine.Service<RenderSystem>();
  for (eFriendID id : kAllFriendIDs) {
    const float x = -7.5f + 3 * static_cast<float>(FriendIndex(id));
    PlaceFriend(Shipped(id), {x, 2.5f});
    // The enemy is 1.2 away in x and 2 in z, about 2.3 from its friend.
    PlaceEnemy("Test/Still250", {x + 1.2f, 0.5f});
  }
  std::set<std::string> images;
  std::set<std::string> shotTemplates;
  // A second is 64 frames, so the fight lasts four seconds.
  for (int frame = 0; frame < 64 * 4; ++frame) {
    Frame();
    // Shots and hits are drawn only while they live, so the names are gathered on each frame, and
    // the set drops repeats.
    for (const DrawCommand& c : render.Build().commands())
      if (!c.image.empty()) images.insert(c.image);
  }
  for (eFriendID id : kAllFriendIDs) {
    EXPECT_TRUE(images.count(FriendLookOf(id).sprite)) << FriendIDName(id);
  }
  size_t friendArt = 0;
  // Searching back from position 0 tests for the prefix, and the result adds 1 or 0.
  for (const std::string& image : images) friendArt += image.rfind("art/friends/", 0) == 0;
  EXPECT_GE(friendArt, 6u + 4u) << "the pictures and the shots, beams and hits drawn";
  HeadlessBackend backend(engine);
  ASSERT_TRUE(backend.error().empty()) << backend.error();
  for (const std::string& image : images) EXPECT_FALSE(backend.images().Get(image).placeholder) << image;
}

}  // namespace
}  // namespace mamori

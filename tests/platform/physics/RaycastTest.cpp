/*
 * Casts rays at colliders and compares the hits with answers worked out by hand. The fixture gives
 * each test an engine with an empty world, and its helpers create named boxes and report the name
 * of the first one hit. The early tests cover what takes part in a cast: layers, enabled and
 * active state, destruction and movement between casts. A table then checks single shapes for
 * exact distance and normal, and the last test compares casts through the whole world with asking
 * each collider in turn.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/SphereCollider.h"

namespace mamori {
namespace {

// GoogleTest makes a new fixture for each test, so colliders do not carry over. `physics` refers
// to a service of `engine`, so `engine` must stay declared before it.
struct RaycastTest : ::testing::Test {
  Engine engine{EngineConfig{.seed = 1, .logEcho = false}};
  Physics& physics = engine.Service<Physics>();

  // The collider keeps its default size, a cube of side 1, so its faces lie 0.5 from `position`.
  BoxCollider* Box(const std::string& name, glm::vec3 position, int layer = 0) {
    GameObject* go = engine.world().Create(name);
    go->transform().SetPosition(position);
    go->SetLayer(layer);
    return go->AddComponent<BoxCollider>();
  }
  // Name of the object the ray hits first, or "" for a miss.
  std::string First(const Ray& ray, float maxDistance = Physics::kInfinity, uint32_t mask = Physics::kAllLayers) {
    // Objects used with this need a name, since an empty one would look like a miss.
    RaycastHit hit;
    return physics.Raycast(ray, hit, maxDistance, mask) ? hit.gameObject()->name() : "";
  }
};

// Starts 10 before the origin, so a unit box centred at z is hit at distance z + 9.5.
const Ray kAlongZ{{0, 0, -10}, {0, 0, 1}};

// The far box is created first, so returning the first collider found would fail. The box beside
// the ray is closer to its start than the others but 3 off to the side, so it must not appear.
TEST_F(RaycastTest, NearestOfSeveralWinsWhateverTheOrderOfCreation) {
  Box("far", {0, 0, 10});
  Box("near", {0, 0, 0});
  Box("middle", {0, 0, 5});
  Box("beside", {3, 0, -5});
  RaycastHit hit;
  ASSERT_TRUE(physics.Raycast(kAlongZ, hit));
  EXPECT_EQ(hit.gameObject()->name(), "near");
  EXPECT_FLOAT_EQ(hit.distance, 9.5f);
  EXPECT_EQ(hit.point, glm::vec3(0, 0, -0.5f));
  EXPECT_EQ(hit.normal, glm::vec3(0, 0, -1));

  std::vector<std::string> all;
  for (const RaycastHit& h : physics.RaycastAll(kAlongZ)) all.push_back(h.gameObject()->name());
  // The order counts as well as the content: RaycastAll is expected to give the hits from near to
  // far.
  EXPECT_EQ(all, (std::vector<std::string>{"near", "middle", "far"}));
}

TEST_F(RaycastTest, LayerMaskChoosesWhichObjectsTakePart) {
  Box("near", {0, 0, 0}, 8);
  BoxCollider* far = Box("far", {0, 0, 5}, 10);
  // Bit n of the mask stands for layer n.
  EXPECT_EQ(First(kAlongZ, Physics::kInfinity, 1u << 8), "near");
  EXPECT_EQ(First(kAlongZ, Physics::kInfinity, 1u << 10), "far");
  // All layers but the two in use, so neither box may be hit.
  EXPECT_EQ(First(kAlongZ, Physics::kInfinity, ~((1u << 8) | (1u << 10))), "");
  EXPECT_EQ(physics.RaycastAll(kAlongZ, Physics::kInfinity, 1u << 10).size(), 1u);
  // The layer is read at the cast, not remembered from when the collider joined.
  far->gameObject().SetLayer(8);
  // Both boxes are on layer 8 by now.
  EXPECT_EQ(physics.RaycastAll(kAlongZ, Physics::kInfinity, 1u << 8).size(), 2u);
}

// Switches the near box off in three ways: the component, its own object, and its parent. It is
// switched on again after each, so that the next step shows the effect of one switch alone. While
// it is off, the ray must go through to the far box.
TEST_F(RaycastTest, OnlyEnabledCollidersOnActiveObjectsCount) {
  GameObject* parent = engine.world().Create("parent");
  BoxCollider* near = Box("near", {0, 0, 0});
  near->transform().SetParent(&parent->transform());
  Box("far", {0, 0, 5});

  near->SetEnabled(false);
  EXPECT_EQ(First(kAlongZ), "far");
  near->SetEnabled(true);
  EXPECT_EQ(First(kAlongZ), "near");

  near->gameObject().SetActive(false);
  EXPECT_EQ(First(kAlongZ), "far");
  near->gameObject().SetActive(true);
  parent->SetActive(false);
  EXPECT_EQ(First(kAlongZ), "far");
  parent->SetActive(true);
  EXPECT_EQ(First(kAlongZ), "near");

  // Made inside a build scope, a collider counts once the scope closes.
  {
    World::BuildScope scope(engine.world());
    Box("nearer", {0, 0, -3});
    EXPECT_EQ(First(kAlongZ), "near");
  }
  EXPECT_EQ(First(kAlongZ), "nearer");
}

TEST_F(RaycastTest, DestroyedCollidersAreNoLongerHit) {
  BoxCollider* near = Box("near", {0, 0, 0});
  BoxCollider* middle = Box("middle", {0, 0, 5});
  Box("far", {0, 0, 10});
  EXPECT_EQ(physics.colliderCount(), 3u);

  // Destroy only marks the object; the tick carries it out.
  engine.Destroy(&near->gameObject());
  EXPECT_EQ(First(kAlongZ), "near");  // like searches, until the frame ends
  engine.Tick(1.0 / 60);
  EXPECT_EQ(First(kAlongZ), "middle");

  // Removes the collider but leaves its object in the world, so the cast must depend on the
  // component and not on the object.
  engine.world().Destroy(middle);  // the component alone
  engine.Tick(1.0 / 60);
  EXPECT_EQ(First(kAlongZ), "far");
  // Only the far box remains counted, so both ways of destroying have also taken the collider off
  // the list.
  EXPECT_EQ(physics.colliderCount(), 1u);
}

// No tick runs between the changes and the casts, so each cast has to notice them by itself.
TEST_F(RaycastTest, FollowsObjectsAndShapesThatChangeBetweenCasts) {
  BoxCollider* box = Box("box", {0, 0, 0});
  RaycastHit hit;
  ASSERT_TRUE(physics.Raycast(kAlongZ, hit));
  EXPECT_FLOAT_EQ(hit.distance, 9.5f);

  box->transform().SetPosition({0, 0, 2});
  ASSERT_TRUE(physics.Raycast(kAlongZ, hit));
  // The front face is now at 2 - 0.5 = 1.5, which is 11.5 from the ray's start.
  EXPECT_FLOAT_EQ(hit.distance, 11.5f);

  box->SetSize({1, 1, 3});
  ASSERT_TRUE(physics.Raycast(kAlongZ, hit));
  // A depth of 3 moves the front face to 2 - 1.5 = 0.5.
  EXPECT_FLOAT_EQ(hit.distance, 10.5f);

  // A parent's move reaches the child's collider.
  GameObject* parent = engine.world().Create("parent");
  box->transform().SetParent(&parent->transform());
  parent->transform().SetPosition({5, 0, 0});
  // The box now spans x from 4.5 to 5.5, while the ray stays at x = 0.
  EXPECT_FALSE(physics.Raycast(kAlongZ, hit));
}

TEST_F(RaycastTest, MaxDistanceIsInclusiveAndBadRaysMissQuietly) {
  Box("box", {0, 0, 0});
  RaycastHit hit;
  EXPECT_FALSE(physics.Raycast(kAlongZ, hit, 9.4f));
  EXPECT_TRUE(physics.Raycast(kAlongZ, hit, 9.5f));
  // The direction has length 7, yet the distance must come out in world units and not as 9.5 / 7.
  ASSERT_TRUE(physics.Raycast(Ray{{0, 0, -10}, {0, 0, 7}}, hit));
  EXPECT_FLOAT_EQ(hit.distance, 9.5f);
  // A direction of zero length, NaN in the origin, direction or maximum distance, and a negative
  // maximum all count as a miss.
  EXPECT_FALSE(physics.Raycast(Ray{{0, 0, -10}, {0, 0, 0}}, hit));
  const float nan = std::numeric_limits<float>::quiet_NaN();
  EXPECT_FALSE(physics.Raycast(Ray{{nan, 0, -10}, {0, 0, 1}}, hit));
  EXPECT_FALSE(physics.Raycast(Ray{{0, 0, -10}, {0, nan, 1}}, hit));
  EXPECT_FALSE(physics.Raycast(kAlongZ, hit, nan));
  EXPECT_FALSE(physics.Raycast(kAlongZ, hit, -1));
  // Far away, the broad phase still finds its way back to the field.
  ASSERT_TRUE(physics.Raycast(Ray{{0, 0, -1e30f}, {0, 0, 1}}, hit));
  // Only the object is checked: at 1e30 a float cannot resolve the size of the box, so an exact
  // distance would mean nothing.
  EXPECT_EQ(hit.gameObject()->name(), "box");
}

TEST_F(RaycastTest, RayStartingInsideHitsAtItsOrigin) {
  Box("box", {0, 0, 0});
  GameObject* ball = engine.world().Create("ball");
  ball->transform().SetPosition({0, 0, 4});
  ball->AddComponent<SphereCollider>();
  // Inside the unit box on all three axes but off its centre, so a hit reported at the centre
  // would be noticed.
  const Ray ray{{0.1f, 0.2f, 0.3f}, {0, 0, 1}};
  RaycastHit hit;
  ASSERT_TRUE(physics.Raycast(ray, hit));
  EXPECT_EQ(hit.gameObject()->name(), "box");
  // There is no surface to report from inside, so the expected hit is the origin itself with a
  // normal facing back along the ray.
  EXPECT_EQ(hit.distance, 0);
  EXPECT_EQ(hit.point, ray.origin);
  EXPECT_EQ(hit.normal, -ray.direction);
  // Starting inside one collider must not hide the ball further on.
  EXPECT_EQ(physics.RaycastAll(ray).size(), 2u);
}

// One shape, one ray, the exact answer.
struct ShapeCase {
  std::string name;
  // Adds the collider to a new object, and may also turn or scale that object.
  std::function<void(GameObject&)> build;
  Ray ray;
  // When this is false, the two fields after it are not looked at.
  bool hits;
  float distance;
  glm::vec3 normal;
};

// `axis` must have length 1, as glm::angleAxis does not normalise it.
glm::quat Degrees(float deg, glm::vec3 axis) { return glm::angleAxis(glm::radians(deg), axis); }

// The builders return functions that run later, after the builders themselves are gone, so they
// capture their arguments by value.
std::vector<ShapeCase> ShapeCases() {
  // Half the diagonal of a unit square, about 0.707. The box turned 45 about y points an edge at
  // the ray, at z = -r2; at x = 0.2 its face is 0.2 further back, so the distance is 5 - r2 + 0.2.
  const float r2 = std::sqrt(0.5f);
  auto box = [](glm::vec3 size, glm::vec3 center = {}) {
    return [=](GameObject& go) {
      auto* b = go.AddComponent<BoxCollider>();
      b->SetSize(size);
      b->SetCenter(center);
    };
  };
  auto sphere = [](float radius, glm::vec3 center = {}) {
    return [=](GameObject& go) {
      auto* s = go.AddComponent<SphereCollider>();
      s->SetRadius(radius);
      s->SetCenter(center);
    };
  };
  // `height` is the full length with both round ends: with height 2 the top is at y = 1, so the
  // ray down from y = 5 travels 4.
  auto capsule = [](float radius, float height, CapsuleAxis axis) {
    return [=](GameObject& go) {
      auto* c = go.AddComponent<CapsuleCollider>();
      c->SetRadius(radius);
      c->SetHeight(height);
      c->SetDirection(axis);
    };
  };
  // Wraps a builder, so any shape can be combined with a rotation and a scale.
  auto with = [](std::function<void(GameObject&)> shape, glm::quat rotation, glm::vec3 scale) {
    return [=](GameObject& go) {
      go.transform().SetRotation(rotation);
      go.transform().SetLocalScale(scale);
      shape(go);
    };
  };
  // glm::quat takes w first, so this is no rotation.
  const glm::quat none(1, 0, 0, 0);
  const glm::vec3 one(1);
  // The three rays start 5 from the origin, so a shape reaching h towards them is hit at 5 - h.
  const Ray alongZ{{0, 0, -5}, {0, 0, 1}};
  const Ray downY{{0, 5, 0}, {0, -1, 0}};
  const Ray alongX{{-5, 0, 0}, {1, 0, 0}};
  // Scaled sphere: the largest factor 3 gives radius 1.5, so 5 - 1.5 = 3.5. Sphere off axis: at x
  // = 0.6 its surface is 0.8 deep, so 4.2. Round end off axis: the end's centre is at y = 0.5, and
  // at x = 0.3 the surface lies 0.4 above it, at 0.9, so 4.1. The corner cases pass through the
  // shape's bounding outline but miss the shape: (0.8, 0.8) is about 1.13 from the centre of a
  // sphere of radius 1.
  return {
      {"box", box(one), alongZ, true, 4.5f, {0, 0, -1}},
      {"box offset centre", box({1, 1, 2}, {0, 0, 1}), alongZ, true, 5, {0, 0, -1}},
      {"box scaled", with(box(one), none, {2, 1, 4}), alongZ, true, 3, {0, 0, -1}},
      {"box turned 45 about y", with(box(one), Degrees(45, {0, 1, 0}), one), Ray{{0.2f, 0, -5}, {0, 0, 1}}, true,
       5.2f - r2, {r2, 0, -r2}},
      {"box scaled then turned 90 about y", with(box(one), Degrees(90, {0, 1, 0}), {4, 1, 1}), alongZ, true, 3,
       {0, 0, -1}},
      {"box seen from above", with(box({2, 0.5f, 2}), Degrees(30, {0, 1, 0}), one), downY, true, 4.75f, {0, 1, 0}},
      {"box turned 45 about z, corner of its outline", with(box(one), Degrees(45, {0, 0, 1}), one),
       Ray{{0.65f, 0.65f, -5}, {0, 0, 1}}, false, 0, {}},
      {"box behind the ray", box(one), Ray{{0, 0, -5}, {0, 0, -1}}, false, 0, {}},
      {"box beside a parallel ray", box(one), Ray{{0.6f, 0, -5}, {0, 0, 1}}, false, 0, {}},
      {"sphere", sphere(0.5f), alongZ, true, 4.5f, {0, 0, -1}},
      {"sphere takes the largest scale", with(sphere(0.5f), none, {1, 3, 2}), alongZ, true, 3.5f, {0, 0, -1}},
      {"sphere offset centre scaled", with(sphere(0.5f, {0, 0, 1}), none, {2, 2, 2}), alongZ, true, 6, {0, 0, -1}},
      {"sphere off axis", sphere(1), Ray{{0.6f, 0, -5}, {0, 0, 1}}, true, 4.2f, {0.6f, 0, -0.8f}},
      {"sphere, corner of its outline", sphere(1), Ray{{0.8f, 0.8f, -5}, {0, 0, 1}}, false, 0, {}},
      {"capsule side", capsule(0.5f, 2, CapsuleAxis::Y), Ray{{-5, 0.3f, 0}, {1, 0, 0}}, true, 4.5f, {-1, 0, 0}},
      {"capsule top", capsule(0.5f, 2, CapsuleAxis::Y), downY, true, 4, {0, 1, 0}},
      {"capsule round end off axis", capsule(0.5f, 2, CapsuleAxis::Y), Ray{{0.3f, 5, 0}, {0, -1, 0}}, true, 4.1f,
       {0.6f, 0.8f, 0}},
      {"capsule along z", capsule(0.5f, 2, CapsuleAxis::Z), alongZ, true, 4, {0, 0, -1}},
      {"capsule along x, stretched", with(capsule(0.5f, 2, CapsuleAxis::X), none, {2, 1, 1}), alongX, true, 3,
       {-1, 0, 0}},
      {"capsule radius takes the wider side scale", with(capsule(0.5f, 2, CapsuleAxis::Y), none, {1, 1, 3}),
       alongX, true, 3.5f, {-1, 0, 0}},
      {"capsule shorter than wide is a sphere", capsule(1, 1, CapsuleAxis::Y), alongX, true, 4, {-1, 0, 0}},
      {"capsule turned 90 about z", with(capsule(0.5f, 3, CapsuleAxis::Y), Degrees(90, {0, 0, 1}), one), alongX, true,
       3.5f, {-1, 0, 0}},
      {"capsule, beside its round end", capsule(0.5f, 2, CapsuleAxis::Y), Ray{{-5, 0.95f, 0.3f}, {1, 0, 0}}, false, 0,
       {}},
      {"capsule below the ray's end", capsule(0.5f, 2, CapsuleAxis::Y), Ray{{0, -5, 0}, {0, -1, 0}}, false, 0, {}},
  };
}

TEST_F(RaycastTest, ShapesHitAtExactDistances) {
  for (const ShapeCase& c : ShapeCases()) {
    SCOPED_TRACE(c.name);
    GameObject* go = engine.world().Create(c.name);
    c.build(*go);
    RaycastHit hit;
    bool hits = physics.Raycast(c.ray, hit);
    // Stops the whole test at the first wrong answer; the trace above names the shape.
    ASSERT_EQ(hits, c.hits);
    if (hits) {
      EXPECT_NEAR(hit.distance, c.distance, 1e-5f);
      // The length of the difference checks the three components at once.
      EXPECT_NEAR(glm::length(hit.normal - c.normal), 0, 1e-5f);
      EXPECT_NEAR(glm::length(hit.point - c.ray.GetPoint(c.distance)), 0, 1e-5f);
    }
    // Shapes share the place at the origin, so each must be gone before the next cast; a normal
    // Destroy would wait for a tick.
    engine.world().DestroyImmediate(go);
  }
}

TEST_F(RaycastTest, ParentScaleAndRotationReachTheShape) {
  GameObject* parent = engine.world().Create("parent");
  parent->transform().SetLocalScale({2, 2, 2});
  parent->transform().SetRotation(Degrees(90, {0, 1, 0}));
  GameObject* child = engine.world().Create("child", &parent->transform());
  child->transform().SetLocalPosition({1, 0, 0});  // world (0, 0, -2) after the parent's turn and scale
  child->AddComponent<BoxCollider>();
  RaycastHit hit;
  ASSERT_TRUE(physics.Raycast(Ray{{0, 0, -10}, {0, 0, 1}}, hit));
  // The scale of 2 also makes the box 2 deep, so its front face is at -2 - 1 = -3, 7 from the
  // start.
  EXPECT_NEAR(hit.distance, 7, 1e-5f);
}

// The broad phase may skip colliders only where the ray cannot hit them:
// across a crowded field, every cast must find what testing each collider
// on its own finds.
TEST_F(RaycastTest, BroadPhaseAgreesWithTestingEveryCollider) {
  // Seeded by the fixture, so each run tests the same field and the same rays.
  Random& rnd = engine.random();
  std::vector<Collider*> all;
  for (int i = 0; i < 300; ++i) {
    GameObject* go = engine.world().Create("c" + std::to_string(i));
    // The layer follows the same remainder as the shape below, so among these 300 a mask with one
    // layer selects one kind of shape.
    go->SetLayer(i % 3);
    go->transform().SetPosition({rnd.Range(-20.0f, 20.0f), rnd.Range(-1.0f, 1.0f), rnd.Range(-15.0f, 15.0f)});
    go->transform().SetLocalEulerAngles({rnd.Range(0.0f, 90.0f), rnd.Range(0.0f, 360.0f), 0});
    go->transform().SetLocalScale(glm::vec3(rnd.Range(0.2f, 3.0f)));
    if (i % 3 == 0) all.push_back(go->AddComponent<BoxCollider>());
    if (i % 3 == 1) all.push_back(go->AddComponent<SphereCollider>());
    if (i % 3 == 2) all.push_back(go->AddComponent<CapsuleCollider>());
  }
  // One ground plane under everything: an outline too big for the cells.
  GameObject* ground = engine.world().Create("ground");
  ground->transform().SetPosition({0, -3, 0});
  ground->AddComponent<BoxCollider>()->SetSize({200, 0.1f, 200});
  all.push_back(ground->GetComponent<BoxCollider>());

  int hits = 0;
  for (int i = 0; i < 1000; ++i) {
    // Rays start in a wider area than the colliders fill and aim into it, so they enter from
    // outside as well as from within.
    glm::vec3 from(rnd.Range(-30.0f, 30.0f), rnd.Range(-5.0f, 20.0f), rnd.Range(-25.0f, 25.0f));
    glm::vec3 to(rnd.Range(-20.0f, 20.0f), rnd.Range(-3.0f, 1.0f), rnd.Range(-15.0f, 15.0f));
    if (i % 4 == 0) to = from + glm::vec3(0, -1, 0);  // straight down, as from a camera above
    const Ray ray{from, glm::normalize(to - from)};
    // Every fifth ray is limited and every seventh has a mask. With every fourth going straight
    // down, the three mix in all combinations, as 4, 5 and 7 share no factor.
    const float maxDistance = i % 5 == 0 ? rnd.Range(1.0f, 30.0f) : Physics::kInfinity;
    const uint32_t mask = i % 7 == 0 ? 1u << (i % 3) : Physics::kAllLayers;
    RaycastHit expected;
    bool any = false;
    // The reference answer: it asks each collider directly, with no broad phase, and keeps the
    // nearest hit. Collider::Raycast is not given the mask, so the layer is tested here.
    for (Collider* c : all) {
      RaycastHit h;
      if (((mask >> c->gameObject().layer()) & 1u) && c->Raycast(ray, h, maxDistance) &&
          (!any || h.distance < expected.distance)) {
        expected = h;
        any = true;
      }
    }
    RaycastHit hit;
    ASSERT_EQ(physics.Raycast(ray, hit, maxDistance, mask), any) << "ray " << i;
    if (any) {
      ++hits;
      // Compares the distance and not the object, because two colliders can be hit at practically
      // the same distance.
      EXPECT_NEAR(hit.distance, expected.distance, 1e-4f) << "ray " << i << " hit " << hit.gameObject()->name();
    }
  }
  EXPECT_GT(hits, 300);  // the field is crowded enough to mean something
}

}  // namespace
}  // namespace mamori

/*
 * Moves, turns and scales small hierarchies and compares what Transform reports with a matrix that
 * Expected multiplies out from the local values. Reads come between the changes, since a cached
 * value is filled by a read and the next change above it must make it stale. The last test turns
 * this round and checks that setting an equal value does not count as a change.
 */
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace mamori {
namespace {

struct TransformTest : ::testing::Test {
  Engine engine{EngineConfig{.seed = 1, .logEcho = false}};
  World& world = engine.world();
};

// The world matrix written out, for comparison with the cached one.
glm::mat4 Expected(const Transform& t) {
  // Scale is applied first, then rotation, then translation, because the rightmost matrix acts
  // first on a column vector.
  glm::mat4 local = glm::translate(glm::mat4(1), t.localPosition()) * glm::mat4_cast(t.localRotation()) *
                    glm::scale(glm::mat4(1), t.localScale());
  // The parent's matrix goes on the left, so the recursion multiplies from the root down.
  return t.parent() ? Expected(*t.parent()) * local : local;
}

void ExpectNear(const glm::mat4& a, const glm::mat4& b) {
  // GLM indexes a matrix by column first.
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) EXPECT_NEAR(a[c][r], b[c][r], 1e-5f) << "column " << c << " row " << r;
}

TEST_F(TransformTest, APlacedChildFollowsATurnedScaledMovingParent) {
  GameObject* root = world.Create("root");
  GameObject* child = world.Create("child", &root->transform());
  GameObject* grandchild = world.Create("grandchild", &child->transform());
  root->transform().SetLocalScale({2, 1, 0.5f});
  root->transform().SetLocalEulerAngles({0, 30, 0});
  child->transform().SetLocalPosition({1, 2, 3});
  grandchild->transform().SetLocalPosition({-1, 0, 4});
  grandchild->transform().SetLocalEulerAngles({0, 0, 45});
  for (glm::vec3 at : {glm::vec3(0), glm::vec3(5, 0, -2), glm::vec3(-3, 1, 7)}) {
    // From the second round on, the matrices have already been read once, so this move must reach
    // copies that were up to date.
    root->transform().SetLocalPosition(at);
    ExpectNear(child->transform().localToWorld(), Expected(child->transform()));
    ExpectNear(grandchild->transform().localToWorld(), Expected(grandchild->transform()));
  }
  // Turned itself, it is no longer only placed.
  child->transform().SetLocalEulerAngles({10, 0, 0});
  ExpectNear(grandchild->transform().localToWorld(), Expected(grandchild->transform()));
}

// A child under an unturned root finds its position without building the
// matrices; it must be the very value the matrix would give.
TEST_F(TransformTest, AChildOfAnUnturnedRootIsWhereItsMatrixPutsIt) {
  struct Case {
    glm::vec3 rootAt, rootScale, childAt, childTurn;
  } cases[] = {
      {{3, 0, -7}, {1, 1, 1}, {0, 0, 0}, {0, 0, 0}},
      {{0.1f, 0.2f, 0.3f}, {2, 0.5f, -1}, {1.7f, -0.3f, 2.9f}, {0, 0, 0}},
      {{-5, 1, 4}, {0.3f, 3, 0.7f}, {-2.2f, 0.4f, 0.6f}, {0, 40, 10}},
  };
  for (const Case& c : cases) {
    GameObject* root = world.Create("root");
    GameObject* child = world.Create("child", &root->transform());
    root->transform().SetLocalScale(c.rootScale);
    child->transform().SetLocalPosition(c.childAt);
    child->transform().SetLocalEulerAngles(c.childTurn);
    // Set last, so the child has to take up a move of its root that comes after its own.
    root->transform().SetLocalPosition(c.rootAt);
    // Asked for before localToWorld, which could otherwise build the matrix and leave the direct
    // path untried. For the second case x is 0.1 + 2 * 1.7 = 3.5.
    const glm::vec3 found = child->transform().position();
    // Compared without a tolerance: both paths must round alike.
    EXPECT_EQ(found, glm::vec3(child->transform().localToWorld()[3])) << c.childAt.x;
    EXPECT_EQ(found, glm::vec3(Expected(child->transform())[3])) << c.childAt.x;
    // Turned, the root's matrix is needed again.
    root->transform().SetLocalEulerAngles({0, 30, 0});
    const glm::vec3 turned = child->transform().position(), expected = Expected(child->transform())[3];
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(turned[i], expected[i], 1e-5f) << c.childAt.x;
  }
}

TEST_F(TransformTest, SettingTheValueItHasChangesNothing) {
  GameObject* root = world.Create("root");
  GameObject* child = world.Create("child", &root->transform());
  root->transform().SetLocalPosition({1, 2, 3});
  child->transform().SetLocalPosition({0, 1, 0});
  const glm::vec3 before = child->transform().position();
  // Taken after the setup, so only the three calls below could raise it.
  const uint64_t serial = world.transformChangeSerial();
  root->transform().SetLocalPosition({1, 2, 3});
  // GLM takes w first: this is the identity, which the root still has.
  root->transform().SetRotation(glm::quat(1, 0, 0, 0));
  root->transform().SetLocalScale(glm::vec3(1));
  EXPECT_EQ(world.transformChangeSerial(), serial) << "nothing moved";
  EXPECT_EQ(child->transform().position(), before);
  root->transform().SetLocalPosition({1, 2, 4});
  EXPECT_GT(world.transformChangeSerial(), serial);
  EXPECT_EQ(child->transform().position(), glm::vec3(1, 3, 4)) << "a real move still reaches the children";
}

}  // namespace
}  // namespace mamori

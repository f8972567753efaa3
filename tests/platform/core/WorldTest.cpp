#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Ref.h"

namespace mamori {
namespace {

struct Marker : Component {
  int updates = 0;
  void Update() override { ++updates; }
};

// Destroys its target during Update, as a bullet destroys an enemy.
struct Killer : Component {
  Ref<GameObject> target;
  bool sawTargetAfterDestroy = false;
  void Update() override {
    if (GameObject* t = target.Get()) {
      world().Destroy(t);
      sawTargetAfterDestroy = world().Find("victim") == t && target.Get() == t;
    }
  }
};

struct WorldTest : ::testing::Test {
  Engine engine{EngineConfig{.seed = 1, .logEcho = false}};
  World& world = engine.world();
  void Frame() { engine.Tick(1.0 / 60); }
};

TEST_F(WorldTest, RefResolvesToNullOnlyAfterTheFrameOfDestroy) {
  GameObject* go = world.Create("victim");
  Ref<GameObject> ref = go;
  Ref<Marker> marker = go->AddComponent<Marker>();
  world.Destroy(go);
  EXPECT_EQ(ref.Get(), go) << "still there until the frame ends";
  EXPECT_EQ(world.Find("victim"), go);
  Frame();
  EXPECT_EQ(ref.Get(), nullptr);
  EXPECT_EQ(marker.Get(), nullptr);
  EXPECT_TRUE(ref.IsSet());
  EXPECT_EQ(world.Find("victim"), nullptr);
}

TEST_F(WorldTest, ANewObjectInAFreedSlotIsNotReachedThroughAStaleRef) {
  Ref<GameObject> stale = world.Create("old");
  world.Destroy(stale.Get());
  Frame();
  for (int i = 0; i < 8; ++i) world.Create("new");
  EXPECT_EQ(stale.Get(), nullptr);
}

TEST_F(WorldTest, DestroyInsideUpdateIsDeferredAndStillFoundByNameAndTag) {
  GameObject* victim = world.Create("victim");
  victim->SetTag("Enemy");
  Marker* victimMarker = victim->AddComponent<Marker>();
  Killer* killer = world.Create("killer")->AddComponent<Killer>();
  killer->target = victim;
  Frame();
  EXPECT_TRUE(killer->sawTargetAfterDestroy);
  EXPECT_EQ(world.FindWithTag("Enemy"), nullptr);
  (void)victimMarker;
}

TEST_F(WorldTest, ChildrenGoWithTheirParent) {
  GameObject* parent = world.Create("parent");
  GameObject* child = world.Create("child", &parent->transform());
  Ref<GameObject> grandchild = world.Create("grandchild", &child->transform());
  world.Destroy(parent);
  Frame();
  EXPECT_EQ(grandchild.Get(), nullptr);
  EXPECT_EQ(world.ObjectCount(), 0u);
}

TEST_F(WorldTest, DelayedDestroyFollowsGameTime) {
  Ref<GameObject> go = world.Create("smoke");
  world.Destroy(go.Get(), 0.5f);
  for (int i = 0; i < 20; ++i) Frame();  // 0.33 s
  EXPECT_TRUE(go);
  engine.time().SetTimeScale(0);
  for (int i = 0; i < 60; ++i) Frame();
  EXPECT_TRUE(go) << "a paused game keeps its timed objects";
  engine.time().SetTimeScale(1);
  for (int i = 0; i < 12; ++i) Frame();
  EXPECT_FALSE(go);
}

TEST_F(WorldTest, SearchesByTagCountOnlyActiveObjects) {
  std::vector<GameObject*> enemies;
  for (int i = 0; i < 5; ++i) {
    GameObject* e = world.Create("e" + std::to_string(i));
    e->SetTag("Enemy");
    enemies.push_back(e);
  }
  world.Create("friend")->SetTag("Friend");
  enemies[1]->SetActive(false);
  world.Destroy(enemies[2]);
  EXPECT_EQ(world.FindAllWithTag("Enemy").size(), 4u) << "inactive skipped, pending destroy still counted";
  Frame();
  EXPECT_EQ(world.FindAllWithTag("Enemy").size(), 3u);
  enemies[0]->SetTag("Untagged");
  EXPECT_EQ(world.FindAllWithTag("Enemy").size(), 2u);
  EXPECT_EQ(world.FindWithTag("Nope"), nullptr);
}

TEST_F(WorldTest, FindObjectOfTypeSkipsInactiveAndDisabled) {
  GameObject* a = world.Create("a");
  a->AddComponent<Marker>()->SetEnabled(false);
  GameObject* b = world.Create("b");
  Marker* wanted = b->AddComponent<Marker>();
  GameObject* c = world.Create("c");
  c->AddComponent<Marker>();
  c->SetActive(false);
  EXPECT_EQ(world.FindObjectOfType<Marker>(), wanted);
}

TEST_F(WorldTest, TemplatesAreInstantiatedWithCloneNames) {
  engine.resources().Register("Effects/03_Smoke", [](Engine& e, Transform* parent) {
    GameObject* root = e.world().Create("03_Smoke", parent);
    e.world().Create("Puff", &root->transform());
    return root;
  });
  GameObject* holder = world.Create("holder");
  GameObject* smoke = engine.Instantiate("Effects/03_Smoke", &holder->transform());
  ASSERT_NE(smoke, nullptr);
  EXPECT_EQ(smoke->name(), "03_Smoke(Clone)");
  EXPECT_EQ(smoke->transform().parent(), &holder->transform());
  EXPECT_NE(smoke->FindChild("Puff"), nullptr);

  engine.log().SetEcho(false);
  EXPECT_EQ(engine.Instantiate("Effects/Missing"), nullptr);
  EXPECT_TRUE(engine.log().Contains(LogLevel::Error, "Effects/Missing"));
}

TEST_F(WorldTest, ReparentingKeepsTheWorldPosition) {
  GameObject* parent = world.Create("parent");
  parent->transform().SetLocalPosition({10, 0, 5});
  parent->transform().SetLocalScale({2, 2, 2});
  GameObject* child = world.Create("child");
  child->transform().SetLocalPosition({1, 2, 3});
  child->transform().SetParent(&parent->transform());
  glm::vec3 p = child->transform().position();
  EXPECT_NEAR(p.x, 1, 1e-5);
  EXPECT_NEAR(p.y, 2, 1e-5);
  EXPECT_NEAR(p.z, 3, 1e-5);
  parent->transform().SetLocalPosition({20, 0, 5});
  EXPECT_NEAR(child->transform().position().x, 11, 1e-5) << "the cached world matrix follows the parent";
}

TEST_F(WorldTest, DestroyingAComponentLeavesTheObject) {
  GameObject* go = world.Create("go");
  Ref<Marker> m = go->AddComponent<Marker>();
  world.Destroy(m.Get());
  Frame();
  EXPECT_FALSE(m);
  EXPECT_EQ(world.Find("go"), go);
}

}  // namespace
}  // namespace mamori

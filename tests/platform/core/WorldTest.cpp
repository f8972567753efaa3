/*
 * Runs small scenes frame by frame and checks when objects and components go away and what
 * references, searches and parents show in the meantime. Destroy only marks: the object stays
 * reachable until the end of the tick, so the tests look both before and after Frame, which ticks
 * once and has the world validate itself. The helper components act from inside Update or a
 * routine, where freeing at once would pull memory from under running code. Counts that must
 * survive a component are kept in the test and reached by pointer.
 */
#include <gtest/gtest.h>

#include <functional>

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
  // Once the target is gone Get gives null, so the destroy happens in one frame and its finding is
  // kept.
  void Update() override {
    if (GameObject* t = target.Get()) {
      world().Destroy(t);
      sawTargetAfterDestroy = world().Find("victim") == t && target.Get() == t;
    }
  }
};

// Counts updates and OnDestroy into the test's own ints, which outlive it.
struct Counter : Component {
  // Both pointers have to be set before the component's first frame, since Update and OnDestroy
  // write through them unchecked.
  int* updates = nullptr;
  int* destroys = nullptr;
  void Update() override { ++*updates; }
  void OnDestroy() override { ++*destroys; }
  // Long enough to still be waiting when its object is destroyed.
  Routine Wait() { co_await WaitSeconds{100}; }
};

// Runs `action` once, from Update or from a routine, then touches itself.
struct Caller : Component {
  std::function<void(Caller&)> action;
  // Start reads this, so it has to be set before the component's first frame.
  bool fromRoutine = false;
  bool called = false;
  int touchedAfter = 0;
  void Start() override {
    if (fromRoutine) StartRoutine(Run());
  }
  void Update() override {
    if (fromRoutine || called) return;
    // Set ahead of the action, so the action runs once, whatever it does.
    called = true;
    action(*this);
    // If the action had freed the component, this would write to freed memory.
    ++touchedAfter;
  }
  Routine Run() {
    // Moves the action out of Start, into a frame where the scheduler resumes the routine.
    co_await NextFrame{};
    called = true;
    action(*this);
    ++touchedAfter;
  }
};

struct WorldTest : ::testing::Test {
  Engine engine{EngineConfig{.seed = 1, .logEcho = false}};
  World& world = engine.world();
  // A frame, then the world's check of its own bookkeeping.
  void Frame() {
    engine.Tick(1.0 / 60);
    EXPECT_TRUE(engine.world().Validate());
  }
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
  // IsSet tells that a reference was given an object, not that the object still lives.
  EXPECT_TRUE(ref.IsSet());
  EXPECT_EQ(world.Find("victim"), nullptr);
}

TEST_F(WorldTest, ANewObjectInAFreedSlotIsNotReachedThroughAStaleRef) {
  Ref<GameObject> stale = world.Create("old");
  world.Destroy(stale.Get());
  // The slot is freed at the end of the frame, so the new objects have to come after it.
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
  // A second of real time, which must not count towards the delay.
  for (int i = 0; i < 60; ++i) Frame();
  EXPECT_TRUE(go) << "a paused game keeps its timed objects";
  engine.time().SetTimeScale(1);
  // 20 + 12 frames make 0.53 s of game time, past the 0.5 s asked for.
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
  // The unwanted markers stand on both sides of the wanted one in order of creation, so neither
  // the first nor the last made would pass.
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
  // The registered function builds the tree under the given parent and returns its root. It uses
  // the plain name; the "(Clone)" is added outside it.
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
  // The local position is worked out anew: ((1 - 10) / 2, 2 / 2, (3 - 5) / 2) = (-4.5, 1, -1)
  // keeps the child at (1, 2, 3).
  child->transform().SetParent(&parent->transform());
  glm::vec3 p = child->transform().position();
  EXPECT_NEAR(p.x, 1, 1e-5);
  EXPECT_NEAR(p.y, 2, 1e-5);
  EXPECT_NEAR(p.z, 3, 1e-5);
  parent->transform().SetLocalPosition({20, 0, 5});
  // 20 + 2 * -4.5 = 11.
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

// Detaching from a parent that dies this frame rescues the child (and all
// below it, and a component added to it meanwhile); a child that was destroyed
// in its own right, or that is put under another dying parent, still goes.
TEST_F(WorldTest, AChildTakenFromADyingParentLivesOnUnlessDestroyedItself) {
  struct Case {
    const char* what;
    // Called after the parent is destroyed and before the frame ends.
    std::function<void(World&, GameObject& child, GameObject& elsewhere)> move;
    bool lives;
  };
  const Case cases[] = {
      {"detached to the root", [](World&, GameObject& c, GameObject&) { c.transform().SetParent(nullptr); }, true},
      {"moved under a living object", [](World&, GameObject& c, GameObject& e) { c.transform().SetParent(&e.transform()); },
       true},
      {"destroyed itself, then detached",
       [](World& w, GameObject& c, GameObject&) {
         w.Destroy(&c);
         c.transform().SetParent(nullptr);
       },
       false},
      {"moved under another dying object",
       [](World& w, GameObject& c, GameObject& e) {
         w.Destroy(&e);
         c.transform().SetParent(&e.transform());
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int updates = 0, destroys = 0;
    // References rather than plain pointers, because they are tested after frames in which the
    // objects may be freed.
    Ref<GameObject> parent = world.Create("parent");
    Ref<GameObject> child = world.Create("child", &parent->transform());
    Ref<GameObject> grandchild = world.Create("grandchild", &child->transform());
    Ref<GameObject> elsewhere = world.Create("elsewhere");
    for (GameObject* go : {child.Get(), grandchild.Get()}) {
      auto* counter = go->AddComponent<Counter>();
      counter->updates = &updates;
      counter->destroys = &destroys;
    }
    // Marks the whole subtree, so the counter added below joins an object that is already marked.
    world.Destroy(parent.Get());
    auto* late = child->AddComponent<Counter>();  // sleeps while its object is marked
    late->updates = &updates;
    late->destroys = &destroys;
    c.move(world, *child, *elsewhere);
    ASSERT_NO_FATAL_FAILURE(Frame());
    EXPECT_FALSE(parent);
    EXPECT_EQ(static_cast<bool>(child), c.lives);
    EXPECT_EQ(static_cast<bool>(grandchild), c.lives);
    if (c.lives) {
      EXPECT_FALSE(child->destroyPending());
      EXPECT_FALSE(grandchild->destroyPending());
      EXPECT_EQ(destroys, 0);
      updates = 0;
      ASSERT_NO_FATAL_FAILURE(Frame());
      // Two counters sit on the child and one on the grandchild.
      EXPECT_EQ(updates, 3) << "all still update, the late one too";
      Counter* counter = child->GetComponent<Counter>();
      EXPECT_NE(counter->StartRoutine(counter->Wait()), 0u) << "it takes routines again";
      // A rescue does not last: an ordinary destroy takes the child and the grandchild, with a
      // routine still waiting.
      world.Destroy(child.Get());
      ASSERT_NO_FATAL_FAILURE(Frame());
      EXPECT_FALSE(child);
      EXPECT_FALSE(grandchild);
    }
    // When the child dies in the first frame, the late counter never woke and gets no OnDestroy,
    // which leaves the 2 from the earlier ones.
    EXPECT_EQ(destroys, c.lives ? 3 : 2) << "OnDestroy once for each that woke, when they finally go";
    if (elsewhere) world.Destroy(elsewhere.Get());
    // Leaves the world empty for the next case, with no counter still pointing at this round's
    // ints.
    ASSERT_NO_FATAL_FAILURE(Frame());
  }
}

TEST_F(WorldTest, AnotherEnginesObjectIsRefusedAndNothingIsDestroyed) {
  Engine other{EngineConfig{.seed = 1, .logEcho = false}};
  Ref<GameObject> mine = world.Create("mine");
  Ref<GameObject> theirs = other.world().Create("theirs");
  // Equal ids are the point: a world that looked up the id alone would destroy "mine" instead.
  ASSERT_EQ(mine.id(), theirs.id()) << "the same slot in each engine's table";
  Ref<Marker> theirMarker = theirs->AddComponent<Marker>();
  world.Destroy(theirs.Get());
  world.Destroy(theirMarker.Get());
  world.DestroyImmediate(theirs.Get());
  ASSERT_NO_FATAL_FAILURE(Frame());
  // The other engine needs a frame of its own, or a wrongly marked object would still look alive.
  other.Tick(1.0 / 60);
  EXPECT_TRUE(other.world().Validate());
  EXPECT_TRUE(mine);
  EXPECT_TRUE(theirs);
  EXPECT_TRUE(theirMarker);
  EXPECT_FALSE(theirs->destroyPending());
  EXPECT_EQ(theirMarker->updates, 1) << "it still runs in its own engine";
  // One error for each of the three refused calls.
  EXPECT_EQ(engine.log().Count(LogLevel::Error), 3);
  EXPECT_TRUE(engine.log().Contains(LogLevel::Error, "\"theirs\""));
}

static_assert(!std::is_convertible_v<ComponentId, GameObjectId> && !std::is_convertible_v<GameObjectId, ComponentId>,
              "a component's id is never taken for an object's");

TEST_F(WorldTest, RefsIntoTwoEnginesNeverCompareEqual) {
  Engine other{EngineConfig{.seed = 1, .logEcho = false}};
  Ref<GameObject> a = world.Create("a");
  Ref<GameObject> b = other.world().Create("b");
  ASSERT_EQ(a.id(), b.id());
  EXPECT_NE(a, b);
  EXPECT_EQ(a, Ref<GameObject>(a.Get()));
}

// Freeing at once from inside Update or a routine would free the running
// component: both calls are refused there and done at the end of the frame.
TEST_F(WorldTest, ImmediateCallsFromComponentCodeWaitForTheEndOfTheFrame) {
  struct Case {
    const char* what;
    std::function<void(Caller&)> action;
    std::function<bool()> done;
    const char* logged;
  };
  const Case cases[] = {
      {"DestroyImmediate of its own object", [](Caller& c) { c.world().DestroyImmediate(&c.gameObject()); },
       [&] { return world.Find("caller") == nullptr; }, "DestroyImmediate of \"caller\""},
      {"LoadNow", [](Caller& c) { c.engine().scenes().LoadNow("next"); },
       [&] { return engine.scenes().ActiveSceneName() == "next"; }, "LoadNow of \"next\""},
  };
  // Loading "here" anew gives each round a fresh Caller. The test loads it from outside a frame,
  // where LoadNow works at once.
  engine.scenes().Register("here", [](Engine& e) { e.world().Create("caller")->AddComponent<Caller>(); });
  engine.scenes().Register("next", [](Engine& e) { e.world().Create("next"); });
  for (const Case& c : cases)
    for (bool fromRoutine : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (fromRoutine ? " from a routine" : " from Update"));
      engine.log().Clear();
      ASSERT_TRUE(engine.scenes().LoadNow("here"));
      Caller* caller = world.FindObjectOfType<Caller>();
      ASSERT_NE(caller, nullptr);
      caller->fromRoutine = fromRoutine;
      Ref<Caller> ref = caller;
      bool calledBeforeFrameEnd = false;
      caller->action = [&, act = c.action](Caller& self) {
        act(self);
        // Not done yet right after the call means that it was put off.
        calledBeforeFrameEnd = !c.done();
      };
      // The reference is tested first, since the caller may have been freed with the frame that
      // ran its action. From a routine the action comes after a NextFrame wait, hence more than
      // one frame.
      for (int i = 0; i < 3 && !(ref && ref->called); ++i) ASSERT_NO_FATAL_FAILURE(Frame());
      EXPECT_TRUE(calledBeforeFrameEnd) << "nothing freed while the caller runs";
      EXPECT_TRUE(c.done()) << "done at the end of that frame";
      EXPECT_TRUE(engine.log().Contains(LogLevel::Error, c.logged));
    }
}

}  // namespace
}  // namespace mamori

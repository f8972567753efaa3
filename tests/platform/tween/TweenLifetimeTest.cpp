/*
 * Checks what becomes of running tweens when the thing that owns them goes away or is told to
 * stop. Tweens on a transform belong to its game object, while a value tween belongs to whatever
 * it was started on: an object, a component or the engine itself. The tests start tweens, step
 * part of the way, end the owner and then step past the normal finish, so that a tween wrongly
 * left alive would show in the completion counts or in ActiveCount.
 */
#include <functional>
#include <string>

#include "tests/platform/tween/TweenFixture.h"

namespace mamori {
namespace {

struct TweenLifetimeTest : TweenFixture {};

// A component whose value tween writes into it: were the tween to run on
// after the component went, AddressSanitizer would see the write.
struct Gauge : Component {
  float value = 0;
};

TEST_F(TweenLifetimeTest, TweensEndWithTheirOwnerAndRunNoCallback) {
  // Gives each case's end function access to every object it might remove.
  struct Scene {
    GameObject* parent;
    GameObject* target;
    Gauge* gauge;
  };
  struct Case {
    const char* name;
    std::function<void(Engine&, Scene&)> end;
    int completionsAfter;  // of the three tweens
  };
  const Case cases[] = {
      {"target destroyed", [](Engine& e, Scene& s) { e.Destroy(s.target); }, 0},
      {"parent destroyed", [](Engine& e, Scene& s) { e.Destroy(s.parent); }, 0},
      {"target destroyed now", [](Engine& e, Scene& s) { e.world().DestroyImmediate(s.target); }, 0},
      {"scene unloaded", [](Engine& e, Scene&) { e.world().UnloadSceneObjects(); }, 0},
      {"target destroyed late", [](Engine& e, Scene& s) { e.Destroy(s.target, 0.2f); }, 0},
      // Only the gauge's value tween goes; the target's move and punch finish.
      {"gauge removed", [](Engine& e, Scene& s) { e.world().Destroy(s.gauge); }, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Scene s;
    s.parent = Make("parent");
    s.target = Make("target", &s.parent->transform());
    s.gauge = s.target->AddComponent<Gauge>();
    int completions = 0;
    auto done = [&] { ++completions; };
    tween::Move(s.target->transform(), {5, 5, 5}, 1).OnComplete(done);
    tween::PunchScale(s.target->transform(), {1, 1, 1}, 1).OnComplete(done);
    Gauge* gauge = s.gauge;
    // Owned by the gauge and not by the target, so removing the gauge alone must end this tween
    // and leave the other two.
    tween::Value(*s.gauge, 0, 1, 1, [gauge](float v) { gauge->value = v; }).OnComplete(done);
    EXPECT_EQ(tweens.ActiveCount(), 3u);
    // A third of the way through the 60 frames each tween needs.
    Frames(20);
    c.end(engine, s);
    // Frame 80 lies past the natural end at 60, so a survivor would have completed by now. The
    // late destroy, 0.2 s or about 12 frames after frame 20, also falls before that end.
    Frames(60);
    EXPECT_EQ(completions, c.completionsAfter);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
    engine.world().UnloadSceneObjects();
  }
}

// Until the end of the frame in which it is destroyed an object still
// exists, and so do its tweens; a tween ending then still completes.
TEST_F(TweenLifetimeTest, ATweenEndingInTheFrameItsTargetIsDestroyedStillCompletes) {
  GameObject* go = Make();
  int completions = 0;
  tween::MoveLocal(go->transform(), {1, 0, 0}, 0.5f).OnComplete([&] { ++completions; });
  // One frame short of the 30 that half a second takes.
  Frames(29);
  struct Destroyer : Component {
    void Update() override { engine().Destroy(&gameObject()); }
  };
  // Added only now, so its first Update falls in the very frame in which the tween ends.
  go->AddComponent<Destroyer>();
  Frames(1);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(engine.world().ObjectCount(), 0u);
}

TEST_F(TweenLifetimeTest, StopEndsEveryTweenOfOneObjectOnly) {
  for (bool complete : {false, true}) {
    SCOPED_TRACE(complete ? "completing" : "where they are");
    GameObject* a = Make("a");
    GameObject* child = Make("child", &a->transform());
    GameObject* b = Make("b");
    // A scale other than 1 shows that completing the punch restores the object's own scale and not
    // a default.
    a->transform().SetLocalScale({2, 2, 2});
    int aDone = 0, childDone = 0, bDone = 0;
    tween::MoveLocal(a->transform(), {4, 0, 0}, 1).OnComplete([&] { ++aDone; });
    tween::PunchScale(a->transform(), {1, 1, 1}, 1).OnComplete([&] { ++aDone; });
    float aValue = 0;
    tween::Value(*a, 0, 1, 1, [&](float v) { aValue = v; }).OnComplete([&] { ++aDone; });
    tween::MoveLocal(child->transform(), {0, 3, 0}, 1).OnComplete([&] { ++childDone; });
    tween::MoveLocal(b->transform(), {0, 0, 7}, 1).OnComplete([&] { ++bDone; });
    Frames(20);
    // Taken right before the stop, to prove later that a stop without completing freezes the
    // values where they were.
    glm::vec3 aWas = a->transform().localPosition();
    float valueWas = aValue;
    tween::Stop(*a, complete);
    // Completing happens inside Stop itself: the end values and all three callbacks are checked
    // before another frame runs.
    if (complete) {
      EXPECT_EQ(aDone, 3);
      EXPECT_EQ(a->transform().localPosition(), glm::vec3(4, 0, 0));
      EXPECT_EQ(a->transform().localScale(), glm::vec3(2, 2, 2));
      EXPECT_EQ(aValue, 1.0f);
    } else {
      EXPECT_EQ(aDone, 0);
    }
    Frames(60);
    EXPECT_EQ(aDone, complete ? 3 : 0);
    if (!complete) {
      EXPECT_EQ(a->transform().localPosition(), aWas);
      EXPECT_EQ(aValue, valueWas);
    }
    // The child hangs under the stopped object, yet its own tween runs to the end.
    EXPECT_EQ(childDone, 1);
    EXPECT_EQ(bDone, 1);
    EXPECT_EQ(b->transform().localPosition(), glm::vec3(0, 0, 7));
    engine.world().UnloadSceneObjects();
  }
}

TEST_F(TweenLifetimeTest, AnEngineValueTweenOutlivesSceneLoadsAndShutdownDropsItQuietly) {
  float last = -1;
  int completions = 0;
  tween::Value(engine, 10, 20, 1, [&](float v) { last = v; }).OnComplete([&] { ++completions; });
  // Gives the unload below an object to remove while the engine's tween is halfway.
  Make();
  Frames(30);
  engine.world().UnloadSceneObjects();
  Frames(30);
  EXPECT_EQ(last, 20.0f);
  EXPECT_EQ(completions, 1);
  // Still running when the engine goes: no callback, no leak.
  auto other = std::make_unique<Engine>(EngineConfig{.seed = 1, .logEcho = false});
  bool called = false;
  tween::Value(*other, 0, 1, 10, [&](float) { called = true; }).OnComplete([&] { called = true; });
  // This engine is never ticked, so a callback could only come from starting the tween or from
  // tearing the engine down.
  other.reset();
  EXPECT_FALSE(called);
}

}  // namespace
}  // namespace mamori

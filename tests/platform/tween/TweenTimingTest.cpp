/*
 * These tests run tweens on a headless engine in fixed time steps and check on which frame a tween
 * moves its target, ends and reports completion. The usual pattern is to step to the frame before
 * the expected end, show that nothing has finished, then step once more. A table of starters and
 * readers puts position, scale and plain value tweens through the same checks. The cases of one
 * test share an engine, so loops that make a target per case destroy it before the next one.
 */
#include <cmath>
#include <functional>
#include <string>

#include "platform/core/Component.h"
#include "tests/platform/tween/TweenFixture.h"

namespace mamori {
namespace {

using tween::EaseType;

struct TweenTimingTest : TweenFixture {};

// Starts a tween of `seconds` on the target and reads back what it drives.
struct Driven {
  const char* name;
  std::function<TweenHandle(Transform&, float seconds)> start;
  std::function<glm::vec3(const Transform&)> read;
  // What `read` must return once the tween is over. For ScaleFrom this is a fresh object's own
  // scale of 1, because the value passed to it is the start.
  glm::vec3 end;
};

std::vector<Driven> DrivenProperties() {
  return {
      {"Move", [](Transform& t, float s) { return tween::Move(t, {3.3f, -2.1f, 5.7f}, s); },
       [](const Transform& t) { return t.position(); }, {3.3f, -2.1f, 5.7f}},
      {"MoveLocal", [](Transform& t, float s) { return tween::MoveLocal(t, {0.1f, 0.2f, 0.3f}, s); },
       [](const Transform& t) { return t.localPosition(); }, {0.1f, 0.2f, 0.3f}},
      {"ScaleTo", [](Transform& t, float s) { return tween::ScaleTo(t, {0.3f, 2.7f, 1.1f}, s); },
       [](const Transform& t) { return t.localScale(); }, {0.3f, 2.7f, 1.1f}},
      {"ScaleFrom", [](Transform& t, float s) { return tween::ScaleFrom(t, {0.1f, 0.1f, 0.1f}, s); },
       [](const Transform& t) { return t.localScale(); }, {1.0f, 1.0f, 1.0f}},
      {"Value",
       [](Transform& t, float s) {
         // The setter runs on later frames, after this lambda has returned, so it keeps its own
         // copy of the address. The target has to outlive the tween.
         Transform* tp = &t;
         return tween::Value(t.gameObject(), 0.1f, 0.7f, s, [tp](float v) { tp->SetLocalPosition({v, 0, 0}); });
       },
       [](const Transform& t) { return t.localPosition(); }, {0.7f, 0, 0}},
  };
}

TEST_F(TweenTimingTest, ReachesItsEndExactlyOnTheLastFrameAndCompletesOnce) {
  // `frames` is the first frame whose summed time reaches the length: 0.35 s at 0.1 s a frame is
  // short after three frames (0.3) and reached on the fourth (0.4). A length of zero ends on the
  // first frame, not inside the call that starts it.
  struct Step {
    double dt;
    float seconds;
    int frames;  // the frame on which it ends
  };
  // 0.02f is a hair under 0.02, so fifty of them fall just short of one second.
  const Step steps[] = {{1.0 / 60, 1.0f, 60}, {0.02, 1.0f, 50}, {0.1, 0.35f, 4}, {1.0 / 30, 0.5f, 15}, {0.1, 0, 1}};
  for (const Driven& d : DrivenProperties())
    for (const Step& s : steps) {
      SCOPED_TRACE(std::string(d.name) + " dt " + std::to_string(s.dt) + " for " + std::to_string(s.seconds));
      GameObject* go = Make();
      int completions = 0;
      TweenHandle h = d.start(go->transform(), s.seconds).OnComplete([&] { ++completions; });
      ASSERT_TRUE(h.IsActive());
      Frames(s.frames - 1, s.dt);
      EXPECT_EQ(completions, 0);
      // A zero-length tween has no earlier frame: Frames(0) above does nothing, so there is no
      // partway state to compare.
      if (s.frames > 1) {
        EXPECT_NE(d.read(go->transform()), d.end);
      }
      Frames(1, s.dt);
      EXPECT_EQ(completions, 1);
      // Exact on purpose of the end rule: interpolating with start + (end - start) * t could miss
      // 3.3f by a rounding step, so the last frame has to land on the end value itself.
      EXPECT_EQ(d.read(go->transform()), d.end);
      EXPECT_FALSE(h.IsActive());
      Frames(10, s.dt);
      EXPECT_EQ(completions, 1);
      EXPECT_EQ(d.read(go->transform()), d.end);
      EXPECT_EQ(tweens.ActiveCount(), 0u);
      engine.world().DestroyImmediate(go);
    }
}

// A tween that names no easing eases out: a quarter of the way in, it has
// gone as far as the default curve says, far ahead of a straight line.
TEST_F(TweenTimingTest, ATweenThatNamesNoEaseFollowsTheDefaultCurve) {
  for (const Driven& d : DrivenProperties()) {
    SCOPED_TRACE(d.name);
    GameObject* go = Make();
    go->transform().SetLocalPosition({0.1f, 0, 0});  // where the value tween starts, too
    d.start(go->transform(), 1.0f);
    // Read after the start, because ScaleFrom puts its starting scale on the target at once.
    // Before it the scale would still be 1, equal to the end, and the division below would be by
    // zero.
    const glm::vec3 from = d.read(go->transform());
    // The axis that moves the most.
    int axis = 0;
    // MoveLocal shows why the axis is searched for: x already stands at its end of 0.1, while z
    // has 0.3 to go, so z is picked.
    for (int a = 1; a < 3; ++a)
      if (std::abs(d.end[a] - from[a]) > std::abs(d.end[axis] - from[axis])) axis = a;
    // 15 frames of 1/60 s are 0.25 s, a quarter of the one-second tween.
    Frames(15);
    const float done = (d.read(go->transform())[axis] - from[axis]) / (d.end[axis] - from[axis]);
    EXPECT_NEAR(done, tween::Evaluate(tween::kDefaultEase, 0.25f), 1e-3f);
    EXPECT_GT(done, 0.5f) << "eased out, not linear";
    engine.world().DestroyImmediate(go);
  }
}

TEST_F(TweenTimingTest, DelayHoldsTheTargetAndTheStartIsTakenWhenItEnds) {
  struct Case {
    float delay;
    int untouchedFrames;  // at 0.1 s a frame
    int endFrame;
  };
  // With a delay of 0.25, frames 1 and 2 (0.1 and 0.2 s) leave the target alone, frame 3 is 0.05 s
  // into the movement, and frame 13 (1.3 s) is the first past 1.25 s.
  const Case cases[] = {{0, 0, 10}, {0.25f, 2, 13}, {0.5f, 4, 15}, {2, 19, 30}};
  for (const Case& c : cases) {
    SCOPED_TRACE("delay " + std::to_string(c.delay));
    GameObject* go = Make();
    Transform& t = go->transform();
    int completions = 0;
    tween::Move(t, {10, 0, 0}, 1).Ease(EaseType::Linear).Delay(c.delay).OnComplete([&] { ++completions; });
    float start = 0;
    for (int f = 1; f <= c.untouchedFrames; ++f) {
      Frames(1, 0.1);
      // Frame 1 still finds 0. Later waiting frames must find the 4 set below, so a waiting tween
      // may not write its old position back.
      EXPECT_EQ(t.position().x, start) << "frame " << f;
      if (f == 1) {
        start = 4;  // someone else moves it while it waits
        t.SetPosition({start, 0, 0});
      }
    }
    for (int f = c.untouchedFrames + 1; f < c.endFrame; ++f) {
      Frames(1, 0.1);
      // For delay 0.25 at frame 3 this gives 4 + 6 * 0.05 = 4.3. A start taken when the tween was
      // created would give 0.5 instead.
      float expected = start + (10 - start) * (0.1f * static_cast<float>(f) - c.delay);
      EXPECT_NEAR(t.position().x, expected, 1e-4f) << "frame " << f;
    }
    EXPECT_EQ(completions, 0);
    Frames(1, 0.1);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(t.position().x, 10.0f);
    engine.world().DestroyImmediate(go);
  }
}

TEST_F(TweenTimingTest, GameTimeFollowsTheTimeScaleAndRealTimeIgnoresIt) {
  struct Case {
    float timeScale;
    bool realTime;
    int endFrame;  // 0: never while the scale holds
  };
  // One second takes 10 frames of 0.1 s. At scale 2 a game-time tween gains 0.2 s a frame and ends
  // on frame 5; at 0.5 it needs 20. The real-time rows stay at 10.
  const Case cases[] = {{1, false, 10},   {2, false, 5},  {0.5f, false, 20}, {0, false, 0},
                        {0, true, 10},    {2, true, 10},  {0.5f, true, 10}};
  for (const Case& c : cases) {
    SCOPED_TRACE("scale " + std::to_string(c.timeScale) + (c.realTime ? " real" : " game"));
    engine.time().SetTimeScale(c.timeScale);
    GameObject* go = Make();
    int completions = 0, updates = 0;
    TweenHandle move = tween::Move(go->transform(), {1, 2, 3}, 1).RealTime(c.realTime).OnComplete([&] {
      ++completions;
    });
    // Counts setter calls, so the paused case can tell a tween that is not updated from one that
    // keeps writing an unchanged value.
    TweenHandle value = tween::Value(*go, 0, 1, 1, [&](float) { ++updates; }).RealTime(c.realTime);
    if (c.endFrame == 0) {
      Frames(50, 0.1);
      EXPECT_EQ(go->transform().position(), glm::vec3(0));
      EXPECT_EQ(updates, 0);
      EXPECT_TRUE(move.IsActive());
      // It carries on from where it stood once time runs again.
      engine.time().SetTimeScale(1);
      // The full ten frames are still needed, so none of the 50 paused frames counted towards the
      // length.
      Frames(9, 0.1);
      EXPECT_EQ(completions, 0);
      Frames(1, 0.1);
    } else {
      Frames(c.endFrame - 1, 0.1);
      EXPECT_EQ(completions, 0);
      EXPECT_NE(go->transform().position(), glm::vec3(0));
      Frames(1, 0.1);
    }
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(go->transform().position(), glm::vec3(1, 2, 3));
    EXPECT_FALSE(value.IsActive());
    engine.world().DestroyImmediate(go);
    engine.time().SetTimeScale(1);
  }
}

// Started in Update, a tween counts its time from the next frame, as a
// routine's wait does, so the two end on the same frame.
TEST_F(TweenTimingTest, ATweenStartedInUpdateEndsWithARoutineOfTheSameLength) {
  struct Starter : Component {
    int64_t tweenEnded = 0, routineEnded = 0;
    void Update() override {
      // Matches a single frame, so the tween and the routine are each started once.
      if (time().frameCount() != 5) return;
      tween::Move(transform(), {1, 0, 0}, 1).OnComplete([this] { tweenEnded = time().frameCount(); });
      StartRoutine(Wait());
    }
    Routine Wait() {
      co_await WaitSeconds{1};
      routineEnded = time().frameCount();
    }
  };
  auto* s = Make()->AddComponent<Starter>();
  Frames(100);
  // Frame 5 plus 60 frames of 1/60 s. Counting the starting frame as well would end the tween on
  // 64.
  EXPECT_EQ(s->tweenEnded, 65);
  EXPECT_EQ(s->routineEnded, 65);
}

TEST_F(TweenTimingTest, AHandleToAnEndedTweenLeavesTheTweenInItsSlotAlone) {
  GameObject* go = Make();
  TweenHandle first = tween::MoveLocal(go->transform(), {1, 0, 0}, 0.1f);
  Frames(10);
  ASSERT_FALSE(first.IsActive());
  int completions = 0;
  TweenHandle second = tween::MoveLocal(go->transform(), {2, 0, 0}, 0.5f).Ease(EaseType::Linear);
  // Reuses the freed slot; the old handle must not reach it.
  ASSERT_EQ(first.id().slot, second.id().slot);
  first.Kill();
  // Adding 100 rather than 1 makes a callback that leaked into the second tween show up in the
  // final count.
  first.Ease(EaseType::InExpo).Delay(5).RealTime().OnComplete([&] { completions += 100; });
  EXPECT_TRUE(second.IsActive());
  // Half of the 0.5 s has passed, so a linear move from 1 to 2 stands at 1.5. The stale Delay(5)
  // would have held it at 1.
  Frames(15);
  EXPECT_NEAR(go->transform().localPosition().x, 1.5f, 1e-4f);  // still linear, no delay
  // A callback may be attached while the tween is already running.
  second.OnComplete([&] { ++completions; });
  Frames(15);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(go->transform().localPosition().x, 2.0f);
  // A default handle is inert.
  TweenHandle none;
  EXPECT_FALSE(none.IsActive());
  none.Delay(1).Kill();
}

TEST_F(TweenTimingTest, ADefinitionThatCannotRunIsRefusedWithAClearMessage) {
  GameObject* go = Make();
  Component* part = go->AddComponent<Component>();
  GameObject* gone = Make("gone");
  // The id is copied first, since `gone` must not be dereferenced after the destruction.
  ObjectId goneId = gone->id();
  engine.world().DestroyImmediate(gone);
  struct Case {
    const char* name;
    TweenKind kind;
    ObjectId owner;
    LogLevel level;
    const char* message;
  };
  // The component is alive but is not a game object, so its id is refused like an empty or dead
  // one. A value tween whose owner has gone is only a warning.
  const Case cases[] = {
      {"move without owner", TweenKind::Position, {}, LogLevel::Error, "needs a live game object"},
      {"scale owned by a component", TweenKind::Scale, part->id(), LogLevel::Error, "needs a live game object"},
      {"move of a destroyed object", TweenKind::LocalPosition, goneId, LogLevel::Error, "needs a live game object"},
      {"value of a destroyed owner", TweenKind::Value, goneId, LogLevel::Warning, "owner is already gone"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Without this, a message logged by an earlier case could satisfy the check below.
    engine.log().Clear();
    TweenDef def;
    def.kind = c.kind;
    def.owner = c.owner;
    def.seconds = 1;
    EXPECT_FALSE(tweens.Start(std::move(def)).IsActive());
    EXPECT_TRUE(engine.log().Contains(c.level, c.message));
  }
  EXPECT_EQ(tweens.ActiveCount(), 0u);
  Frames(3);
}

}  // namespace
}  // namespace mamori

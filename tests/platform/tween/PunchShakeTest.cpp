/*
 * Runs punches and shakes on real transforms inside a ticking engine and checks what they leave
 * behind. Tables pair a function that starts a tween with one that reads the driven property as a
 * vec4, so position, scale and rotation share the same loops. A case records the property before
 * the tween starts, steps frames until the tween is over and compares with the recorded value
 * exactly, without tolerance. The last test builds its own engines, because it needs different
 * seeds.
 */
#include <functional>
#include <string>
#include <vector>

#include "tests/platform/tween/TweenFixture.h"

namespace mamori {
namespace {

using tween::EaseType;

struct PunchShakeTest : TweenFixture {
  // A target that is nowhere near the defaults, under a moved parent.
  GameObject* MakeTarget() {
    GameObject* parent = Make("parent");
    parent->transform().SetLocalPosition({10, 0, -4});
    parent->transform().SetLocalEulerAngles({0, 30, 0});
    GameObject* go = Make("target", &parent->transform());
    go->transform().SetLocalPosition({3, 1, -2});
    go->transform().SetLocalScale({1.5f, 2, 0.5f});
    go->transform().SetLocalEulerAngles({10, 45, 0});
    return go;
  }
};

// One row of the table: start launches a tween lasting the given seconds, and read returns the
// property that tween drives. The two must match, or the test would watch a value that never
// moves.
struct Wobble {
  const char* name;
  std::function<TweenHandle(Transform&, float seconds)> start;
  std::function<glm::vec4(const Transform&)> read;
};

std::vector<Wobble> Wobbles() {
  auto scale = [](const Transform& t) { return AsVec4(t.localScale()); };
  auto rotation = [](const Transform& t) { return AsVec4(t.localRotation()); };
  auto position = [](const Transform& t) { return AsVec4(t.localPosition()); };
  return {
      {"PunchScale", [](Transform& t, float s) { return tween::PunchScale(t, {0.5f, 0.5f, 0}, s); }, scale},
      {"PunchScale stiff", [](Transform& t, float s) { return tween::PunchScale(t, {-0.3f, 0.6f, 1}, s, 3, 0); },
       scale},
      {"PunchScale eased",
       [](Transform& t, float s) { return tween::PunchScale(t, {1, 1, 1}, s).Ease(EaseType::OutQuad); }, scale},
      {"PunchRotation", [](Transform& t, float s) { return tween::PunchRotation(t, {0, 0, 30}, s); }, rotation},
      {"PunchRotation all axes",
       [](Transform& t, float s) { return tween::PunchRotation(t, {10, 20, 30}, s, 5, 0.5f); }, rotation},
      {"ShakePosition", [](Transform& t, float s) { return tween::ShakePosition(t, {1, 0.5f, 0}, s); }, position},
      {"ShakePosition many", [](Transform& t, float s) { return tween::ShakePosition(t, {2, 2, 2}, s, 40); },
       position},
  };
}

TEST_F(PunchShakeTest, EndsExactlyWhereItStarted) {
  // Each tween runs at three frame lengths. One second takes 60 frames at 1/60 but 15 at 0.07,
  // where the last frame overshoots to 1.05 s, so the end value must not depend on landing exactly
  // on the duration.
  for (const Wobble& w : Wobbles())
    for (double dt : {1.0 / 60, 0.02, 0.07}) {
      SCOPED_TRACE(std::string(w.name) + " dt " + std::to_string(dt));
      GameObject* go = MakeTarget();
      // Read before the tween starts, since this is the value that must come back bit for bit.
      const glm::vec4 start = w.read(go->transform());
      int completions = 0;
      w.start(go->transform(), 1).OnComplete([&] { ++completions; });
      float biggest = 0;
      int frames = 0;
      // The cap of 100 frames lets a tween that never completes fail the checks below instead of
      // hanging the test.
      while (completions == 0 && frames < 100) {
        Frames(1, dt);
        ++frames;
        // The frame that completes is left out, as the target is already back at rest there and
        // says nothing about the swing.
        if (completions == 0) biggest = std::max(biggest, glm::length(w.read(go->transform()) - start));
      }
      EXPECT_GT(biggest, 0.01f);  // it did move on the way
      EXPECT_EQ(completions, 1);
      EXPECT_EQ(w.read(go->transform()), start);
      // Five more frames show that nothing writes to the property after completion.
      Frames(5, dt);
      EXPECT_EQ(w.read(go->transform()), start);
      engine.world().UnloadSceneObjects();
    }
}

// Starting a punch while one runs must not make the second take the first's
// swing as its rest value, or clicking a button fast would leave it grown.
TEST_F(PunchShakeTest, ANewTweenOnTheSamePropertyFinishesTheRunningPunchFirst) {
  struct Case {
    const char* name;
    std::function<TweenHandle(Transform&)> first;
    std::function<TweenHandle(Transform&)> second;
    std::function<glm::vec4(const Transform&)> read;
    std::function<glm::vec4(glm::vec4 start)> end;
    // True when both tweens drive the same property, so that the second must cut the first short;
    // false when the first should run its full half second.
    bool firstEndsEarly;
  };
  auto scale = [](const Transform& t) { return AsVec4(t.localScale()); };
  auto rotation = [](const Transform& t) { return AsVec4(t.localRotation()); };
  auto position = [](const Transform& t) { return AsVec4(t.localPosition()); };
  auto same = [](glm::vec4 start) { return start; };
  const Case cases[] = {
      {"punch on punch", [](Transform& t) { return tween::PunchScale(t, {1, 1, 1}, 0.5f); },
       [](Transform& t) { return tween::PunchScale(t, {0.5f, 0.5f, 0.5f}, 0.5f); }, scale, same, true},
      {"rotation on rotation", [](Transform& t) { return tween::PunchRotation(t, {0, 0, 40}, 0.5f); },
       [](Transform& t) { return tween::PunchRotation(t, {0, 40, 0}, 0.5f); }, rotation, same, true},
      {"shake on shake", [](Transform& t) { return tween::ShakePosition(t, {1, 1, 0}, 0.5f); },
       [](Transform& t) { return tween::ShakePosition(t, {0, 1, 1}, 0.5f); }, position, same, true},
      {"move on shake", [](Transform& t) { return tween::ShakePosition(t, {1, 1, 0}, 0.5f); },
       [](Transform& t) { return tween::MoveLocal(t, {5, 0, 0}, 0.5f); }, position,
       [](glm::vec4) { return glm::vec4(5, 0, 0, 0); }, true},
      {"scale after a delay on punch", [](Transform& t) { return tween::PunchScale(t, {1, 1, 1}, 0.5f); },
       [](Transform& t) { return tween::ScaleTo(t, {3, 3, 3}, 0.2f).Delay(0.1f); }, scale,
       [](glm::vec4) { return glm::vec4(3, 3, 3, 0); }, true},
      // Different properties leave each other alone.
      {"punch scale beside a shake", [](Transform& t) { return tween::ShakePosition(t, {1, 1, 0}, 0.5f); },
       [](Transform& t) { return tween::PunchScale(t, {1, 1, 1}, 0.5f); }, position, same, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* go = MakeTarget();
    const glm::vec4 start = c.read(go->transform());
    int firstDone = 0, secondDone = 0;
    int64_t firstEndedAt = 0;
    // The engine and its frame count carry over from case to case, so the end of the first tween
    // is measured relative to this base.
    const int64_t base = engine.time().frameCount();
    c.first(go->transform()).OnComplete([&] {
      ++firstDone;
      firstEndedAt = engine.time().frameCount() - base;
    });
    // Seven of the first tween's 30 frames pass, which leaves the target in mid-swing when the
    // second one starts.
    Frames(7);
    c.second(go->transform()).OnComplete([&] { ++secondDone; });
    // Long enough for either tween: the slowest needs 30 frames, and the delayed scale 0.1 + 0.2
    // s, or 18.
    Frames(60);
    EXPECT_EQ(firstDone, 1);
    EXPECT_EQ(secondDone, 1);
    // Undisturbed, 0.5 s at 1/60 ends on frame 30. Even a second tween that waits out its 0.1 s
    // delay gets going around frame 7 + 6 = 13, well before that.
    if (c.firstEndsEarly)
      EXPECT_LT(firstEndedAt, 30);
    else
      EXPECT_EQ(firstEndedAt, 30);
    EXPECT_EQ(c.read(go->transform()), c.end(start));
    engine.world().UnloadSceneObjects();
  }
}

// The shake's pattern is the tween's own: it neither draws from nor depends
// on the game's random stream, and the same script shakes the same way.
TEST_F(PunchShakeTest, ShakesAreRepeatableAndLeaveTheGameRandomStreamAlone) {
  // Plays one shake in a fresh engine, records the position after each of 40 frames, ten more than
  // the shake lasts, and returns the next number from that engine's random stream.
  auto run = [](uint64_t seed, std::vector<glm::vec3>& path) {
    Engine e{EngineConfig{.seed = seed, .logEcho = false}};
    GameObject* go = e.world().Create("shaken");
    tween::ShakePosition(go->transform(), {1, 1, 1}, 0.5f);
    for (int i = 0; i < 40; ++i) {
      e.Tick(1.0 / 60);
      path.push_back(go->transform().localPosition());
    }
    return e.random().NextU32();
  };
  std::vector<glm::vec3> a, b;
  uint32_t nextA = run(5, a);
  uint32_t nextB = run(99, b);
  // Seeds 5 and 99 give the same path, so the engine's seed has no part in the shake.
  EXPECT_EQ(a, b);
  // A new generator with the same seed yields the same first number, which shows that the shake
  // drew none before it.
  EXPECT_EQ(nextA, Random(5).NextU32());
  EXPECT_EQ(nextB, Random(99).NextU32());
}

}  // namespace
}  // namespace mamori

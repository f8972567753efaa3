#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "presentation/mbImageAnimation.h"
#include "presentation/mbSpriteAnimation.h"

namespace mamori {
namespace {

// Steps and intervals are powers of two, so game time adds up exactly.
constexpr double kStep = 1.0 / 16;

Sprite Frame(int i) { return Sprite{"frame_" + std::to_string(i) + ".png"}; }
const Sprite kAuthored{"authored.png"};  // what the content put on the display before the run

std::vector<Sprite> Frames(int n) {
  std::vector<Sprite> frames;
  for (int i = 0; i < n; ++i) frames.push_back(Frame(i));
  return frames;
}

// The two variants differ in what shows the frames and what goes at the end.
struct ImageVariant {
  using Anim = mbImageAnimation;
  static GameObject* MakeObject(World& world) {
    GameObject* go = world.Create<RectTransform>("Animated");
    go->AddComponent<Image>()->sprite = kAuthored;
    return go;
  }
  static Sprite Shown(GameObject* go) { return go->GetComponent<Image>()->sprite; }
  static void Scribble(GameObject* go) { go->GetComponent<Image>()->sprite = Sprite{"scribble.png"}; }
  static bool Bound(Anim* a) { return a->m_image.Get() == a->GetComponent<Image>(); }
  // The object removed when the run ends: its own.
  static constexpr bool kRemovesItself = true;
  static GameObject* RemovalTarget(World&, GameObject* self, Anim*) { return self; }
};

struct SpriteVariant {
  using Anim = mbSpriteAnimation;
  static GameObject* MakeObject(World& world) {
    GameObject* go = world.Create("Animated");
    go->AddComponent<SpriteRenderer>()->sprite = kAuthored;
    return go;
  }
  static Sprite Shown(GameObject* go) { return go->GetComponent<SpriteRenderer>()->sprite; }
  static void Scribble(GameObject* go) { go->GetComponent<SpriteRenderer>()->sprite = Sprite{"scribble.png"}; }
  static bool Bound(Anim* a) { return a->spriteRenderer.Get() == a->GetComponent<SpriteRenderer>(); }
  // The object removed when the run ends: the authored m_destroyGO.
  static constexpr bool kRemovesItself = false;
  static GameObject* RemovalTarget(World& world, GameObject*, Anim* a) {
    GameObject* target = world.Create("Effect root");
    a->m_destroyGO = target;
    return target;
  }
};

template <class Variant>
struct FrameAnimationTest : ::testing::Test {
  using Anim = typename Variant::Anim;
  Engine engine{EngineConfig{.seed = 1, .logEcho = false}};
  World& world = engine.world();
  GameObject* go = nullptr;
  Anim* anim = nullptr;
  GameObject* target = nullptr;  // what a removal at the end takes
  std::vector<std::string> calls;

  // Authored values are set before the animation wakes, as a builder does.
  void Make(std::vector<Sprite> clip, int intervalSteps, bool loop, bool destroy = false) {
    {
      World::BuildScope scope(world);
      go = Variant::MakeObject(world);
      anim = go->template AddComponent<Anim>();
      anim->clip = std::move(clip);
      anim->interval = static_cast<float>(intervalSteps * kStep);
      anim->isLoop = loop;
      anim->destroyOnFinished = destroy;
      target = Variant::RemovalTarget(world, go, anim);
    }
    anim->onFinished.Add([this] { calls.push_back("first"); });
    anim->onFinished.Add([this] { calls.push_back("second"); });
    Tick();  // the first frame: the run starts
  }
  void Tick(int n = 1) {
    for (int i = 0; i < n; ++i) engine.Tick(kStep);
  }
  Sprite Shown() const { return Variant::Shown(go); }
};

using Variants = ::testing::Types<ImageVariant, SpriteVariant>;
TYPED_TEST_SUITE(FrameAnimationTest, Variants);

struct RunCase {
  int frames;
  int intervalSteps;
  bool loop;
};

// Frame k shows from k·t to (k+1)·t; the authored sprite stands in for frame
// 0 until the first change. A loop shows frame 0 again at n·t; a run without
// loop ends at n·t on its last frame, calling back once, in order.
TYPED_TEST(FrameAnimationTest, ShowsEachFrameForItsIntervalThenLoopsOrFinishes) {
  const RunCase cases[] = {{3, 4, false}, {3, 4, true}, {4, 1, true}, {2, 3, false}, {1, 2, false}, {1, 2, true}};
  for (const RunCase& c : cases) {
    SCOPED_TRACE("frames " + std::to_string(c.frames) + ", interval " + std::to_string(c.intervalSteps) +
                 " steps, loop " + std::to_string(c.loop));
    this->calls.clear();
    this->Make(Frames(c.frames), c.intervalSteps, c.loop);
    ASSERT_TRUE(TypeParam::Bound(this->anim));
    const int period = c.frames * c.intervalSteps;
    for (int step = 0; step <= 3 * period + 2; ++step) {
      SCOPED_TRACE("step " + std::to_string(step) + " since the start");
      const int changes = step / c.intervalSteps;  // intervals passed
      if (c.loop) {
        EXPECT_EQ(this->anim->currentClip, changes % c.frames);
        EXPECT_EQ(this->Shown(), changes == 0 ? kAuthored : Frame(changes % c.frames));
        EXPECT_TRUE(this->calls.empty());
      } else {
        const bool done = changes >= c.frames;
        EXPECT_EQ(this->anim->currentClip, std::min(changes, c.frames));
        const int last = std::min(changes, c.frames - 1);
        EXPECT_EQ(this->Shown(), last == 0 ? kAuthored : Frame(last));
        const std::vector<std::string> called = done ? std::vector<std::string>{"first", "second"}
                                                     : std::vector<std::string>{};
        EXPECT_EQ(this->calls, called);
      }
      this->Tick();
    }
    this->world.DestroyImmediate(this->go);
  }
}

TYPED_TEST(FrameAnimationTest, OneFrameLoopSetsItsSpriteAgainEveryInterval) {
  this->Make(Frames(1), 2, true);
  for (int round = 0; round < 4; ++round) {
    TypeParam::Scribble(this->go);
    this->Tick(2);
    EXPECT_EQ(this->Shown(), Frame(0)) << "round " << round;
  }
  EXPECT_TRUE(this->calls.empty());
}

TYPED_TEST(FrameAnimationTest, RemovesItsTargetWhenARunWithoutLoopEnds) {
  this->Make(Frames(3), 2, false, true);
  Ref<GameObject> self = this->go;
  Ref<GameObject> target = this->target;
  this->Tick(5);
  EXPECT_TRUE(target);
  this->Tick();  // 3 intervals: finished, removed at the end of this frame
  EXPECT_FALSE(target);
  EXPECT_EQ(this->calls, (std::vector<std::string>{"first", "second"}));
  // The sprite variant removes the authored object, not its own.
  EXPECT_EQ(static_cast<bool>(self), !TypeParam::kRemovesItself);
}

TYPED_TEST(FrameAnimationTest, ALoopNeverRemovesAnything) {
  this->Make(Frames(2), 1, true, true);
  Ref<GameObject> self = this->go;
  Ref<GameObject> target = this->target;
  this->Tick(40);
  EXPECT_TRUE(self);
  EXPECT_TRUE(target);
  EXPECT_TRUE(this->calls.empty());
}

TYPED_TEST(FrameAnimationTest, ATimeScaleOfZeroHoldsTheFrame) {
  this->Make(Frames(3), 2, true);
  this->Tick(2);
  EXPECT_EQ(this->Shown(), Frame(1));
  this->engine.time().SetTimeScale(0);
  this->Tick(50);
  EXPECT_EQ(this->Shown(), Frame(1));
  EXPECT_EQ(this->anim->currentClip, 1);
  this->engine.time().SetTimeScale(1);
  this->Tick(2);
  EXPECT_EQ(this->Shown(), Frame(2));
}

// Nothing to show: with or without loop the run ends after one interval and
// calls back once, showing what the content gave.
TYPED_TEST(FrameAnimationTest, AnEmptyListFinishesAfterOneIntervalLoopOrNot) {
  for (bool loop : {false, true}) {
    SCOPED_TRACE(loop ? "loop" : "no loop");
    this->calls.clear();
    this->Make({}, 3, loop);
    this->Tick(2);
    EXPECT_TRUE(this->calls.empty());
    this->Tick();
    EXPECT_EQ(this->calls, (std::vector<std::string>{"first", "second"}));
    this->Tick(30);
    EXPECT_EQ(this->calls.size(), 2u);
    EXPECT_EQ(this->Shown(), kAuthored);
    this->world.DestroyImmediate(this->go);
  }
}

using SpriteAnimationTest = FrameAnimationTest<SpriteVariant>;

TEST_F(SpriteAnimationTest, RemovalWithoutAnAuthoredTargetLeavesEverythingStanding) {
  {
    World::BuildScope scope(world);
    go = SpriteVariant::MakeObject(world);
    anim = go->AddComponent<mbSpriteAnimation>();
    anim->clip = Frames(2);
    anim->interval = static_cast<float>(kStep);
    anim->destroyOnFinished = true;
  }
  Ref<GameObject> self = go;
  Tick(10);
  EXPECT_TRUE(self);
  EXPECT_EQ(Shown(), Frame(1));
  EXPECT_EQ(engine.log().Count(LogLevel::Error), 0);
}

}  // namespace
}  // namespace mamori

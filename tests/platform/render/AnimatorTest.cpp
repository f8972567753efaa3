/*
 * Plays states on an Animator with engine ticks of 1/60 second and checks the frame it has put
 * into the SpriteRenderer on the same object. The fixture adds a looping and a non-looping state
 * and runs one tick before the test body, so Start is over by the time Play is called. Tests then
 * run a known number of ticks and compare frameIndex() and the sprite with the frame due.
 */
#include <gtest/gtest.h>

#include <string>

#include "RenderFixture.h"
#include "platform/render/Animator.h"

namespace mamori {
namespace {

// The image depends on the index alone, so equal frames of two states are the same sprite: a
// sprite check tells the frame, and currentState() has to tell the state.
Sprite Frame(int i) {
  Sprite s;
  s.image = "walk_" + std::to_string(i) + ".png";
  return s;
}

AnimationState State(int frames, float fps, bool loop) {
  AnimationState s;
  for (int i = 0; i < frames; ++i) s.frames.push_back(Frame(i));
  s.frameRate = fps;
  s.loop = loop;
  return s;
}

struct AnimatorTest : RenderFixture {
  SpriteRenderer* sr = nullptr;
  Animator* anim = nullptr;
  void SetUp() override {
    RenderFixture::SetUp();
    sr = MakeSprite("enemy", {0, 0, 0});
    anim = sr->gameObject().AddComponent<Animator>();
    // At 10 frames a second, one pass through "walk" takes 24 ticks and one through "die" 18.
    anim->AddState("walk", State(4, 10, true));
    anim->AddState("die", State(3, 10, false));
    Ticks(1);  // Start
  }
  void Ticks(int n) {
    for (int i = 0; i < n; ++i) engine.Tick(1.0 / 60);
  }
};

TEST_F(AnimatorTest, FramesAdvanceAtTheFrameRateAndLoop) {
  anim->Play("walk");
  // 10 frames a second at 60 ticks a second: a new frame every 6 ticks.
  struct Case {
    int ticks;  // since Play
    int frame;
  };
  // Sorted by ticks, because the loop runs just the ticks since the previous case. The zero case
  // runs none, so Play itself must set the first sprite; 240 ticks are ten whole loops.
  const Case cases[] = {{0, 0}, {5, 0}, {6, 1}, {11, 1}, {12, 2}, {18, 3}, {23, 3}, {24, 0}, {30, 1}, {240, 0}};
  int done = 0;
  for (const Case& c : cases) {
    Ticks(c.ticks - done);
    done = c.ticks;
    EXPECT_EQ(anim->frameIndex(), c.frame) << "after " << c.ticks << " ticks";
    EXPECT_EQ(sr->sprite, Frame(c.frame)) << "after " << c.ticks << " ticks";
    EXPECT_FALSE(anim->finished());
  }
}

TEST_F(AnimatorTest, AStateThatDoesNotLoopStopsOnItsLastFrame) {
  anim->Play("die");
  // Frame 2 comes up at tick 12 and has its time until tick 18.
  Ticks(12);
  EXPECT_EQ(anim->frameIndex(), 2);
  EXPECT_FALSE(anim->finished()) << "the last frame still has its time to show";
  Ticks(6);
  EXPECT_TRUE(anim->finished());
  Ticks(100);
  EXPECT_EQ(anim->frameIndex(), 2);
  EXPECT_EQ(sr->sprite, Frame(2));
  EXPECT_EQ(anim->currentState(), "die");
}

TEST_F(AnimatorTest, FramesFollowGameTime) {
  anim->Play("walk");
  engine.time().SetTimeScale(2);
  // Three ticks at double speed are 0.1 s of game time, one frame.
  Ticks(3);
  EXPECT_EQ(anim->frameIndex(), 1);
  engine.time().SetTimeScale(0);
  Ticks(60);
  EXPECT_EQ(anim->frameIndex(), 1) << "a paused battle freezes its animations";
}

TEST_F(AnimatorTest, PlayingTheCurrentStateGoesOnUnlessRestarted) {
  anim->Play("walk");
  Ticks(13);
  anim->Play("walk");
  EXPECT_EQ(anim->frameIndex(), 2);
  anim->Play("walk", true);
  EXPECT_EQ(anim->frameIndex(), 0);
  EXPECT_EQ(sr->sprite, Frame(0));
  anim->Play("die");
  Ticks(6);
  EXPECT_EQ(anim->frameIndex(), 1) << "a new state starts from its first frame";
}

TEST_F(AnimatorTest, AnUnknownStateWarnsNamingItAndKeepsPlaying) {
  anim->Play("walk");
  Ticks(6);
  anim->Play("jump");
  EXPECT_TRUE(engine.log().Contains(LogLevel::Warning, "\"jump\""));
  EXPECT_TRUE(engine.log().Contains(LogLevel::Warning, "\"enemy\""));
  EXPECT_EQ(anim->currentState(), "walk");
  EXPECT_EQ(anim->frameIndex(), 1);
}

TEST_F(AnimatorTest, AStateThatCannotPlayWarnsNamingItAndHoldsStill) {
  // AddState gives the warnings, before either state is played: one has a frame rate of 0, the
  // other no frames.
  anim->AddState("stuck", State(3, 0, true));
  anim->AddState("empty", State(0, 10, true));
  EXPECT_TRUE(engine.log().Contains(LogLevel::Warning, "\"stuck\""));
  EXPECT_TRUE(engine.log().Contains(LogLevel::Warning, "\"empty\""));
  anim->Play("stuck");
  Ticks(30);
  EXPECT_EQ(anim->frameIndex(), 0);
  EXPECT_EQ(sr->sprite, Frame(0));
}

TEST_F(AnimatorTest, TheDefaultStatePlaysAtStart) {
  GameObject* go = engine.world().Create("friend");
  auto* renderer = go->AddComponent<SpriteRenderer>();
  auto* a = go->AddComponent<Animator>();
  a->AddState("idle", State(2, 10, true));
  a->defaultState = "idle";
  // Setting the default does not enter the state; the first tick does.
  EXPECT_EQ(a->currentState(), "");
  Ticks(1);
  EXPECT_EQ(a->currentState(), "idle");
  EXPECT_EQ(renderer->sprite, Frame(0));
}

}  // namespace
}  // namespace mamori

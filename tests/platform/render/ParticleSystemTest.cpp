/*
 * Emits particles from a ParticleSystem, moves them on with Simulate() or with engine ticks, and
 * looks at the particle list and the quads drawn from it. Simulate() takes its step in seconds,
 * which keeps the motion tests free of the engine's clock; the tick tests cover how game time and
 * real time age the particles. The fixture sets the minimum and maximum of lifetime and size to
 * one value, and tests do the same with speed where they need exact positions.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "RenderFixture.h"
#include "platform/render/ParticleSystem.h"

namespace mamori {
namespace {

struct ParticleTest : RenderFixture {
  ParticleSystem* ps = nullptr;
  void SetUp() override {
    RenderFixture::SetUp();
    GameObject* go = engine.world().Create("smoke");
    go->transform().SetLocalPosition({1, 0, 2});
    ps = go->AddComponent<ParticleSystem>();
    ps->lifetimeMin = ps->lifetimeMax = 1;
    ps->sizeMin = ps->sizeMax = 0.5f;
    ps->color = Color::Hex(0xFFFFFF, 0.8f);
  }
  std::vector<DrawCommand> Quads() {
    std::vector<DrawCommand> out;
    for (const DrawCommand& c : rs.Build().commands())
      if (c.kind == DrawKind::Quad) out.push_back(c);
    return out;
  }
};

TEST_F(ParticleTest, EmitPlacesParticlesAtTheObjectAndDrawsOneQuadEach) {
  ps->Emit(5);
  ASSERT_EQ(ps->particleCount(), 5u);
  for (const auto& p : ps->particles()) EXPECT_EQ(p.position, glm::vec3(1, 0, 2));
  auto quads = Quads();
  ASSERT_EQ(quads.size(), 5u);
  // 0.5 units across at 108 pixels a unit, centred on (1068, 324).
  EXPECT_NEAR(quads[0].corners[0].x, 1068 - 27, 1e-3f);
  EXPECT_NEAR(quads[0].corners[2].y, 324 + 27, 1e-3f);
  EXPECT_FLOAT_EQ(quads[0].color.a, 0.8f);
}

TEST_F(ParticleTest, ParticlesFlyFadeShrinkAndDie) {
  ps->speedMin = ps->speedMax = 2;
  ps->direction = {1, 0, 0};
  ps->spreadDegrees = 0;
  ps->shrink = true;
  ps->Emit(1);
  // Half a second at 2 units a second along x: 1 + 1 = 2, with z unchanged.
  ps->Simulate(0.5f);
  ASSERT_EQ(ps->particleCount(), 1u);
  glm::vec3 at = ps->particles()[0].position;
  EXPECT_NEAR(at.x, 2, 1e-4f);
  EXPECT_NEAR(at.z, 2, 1e-4f);
  auto quads = Quads();
  ASSERT_EQ(quads.size(), 1u);
  EXPECT_NEAR(quads[0].color.a, 0.4f, 1e-5f) << "half its life: half its alpha";
  EXPECT_NEAR(quads[0].corners[1].x - quads[0].corners[0].x, 27, 1e-3f) << "half its size";
  // The age reaches the lifetime of 1 here, and the particle goes at that point, not a step later.
  ps->Simulate(0.5f);
  EXPECT_EQ(ps->particleCount(), 0u);
  EXPECT_FALSE(ps->IsAlive());
  EXPECT_TRUE(Quads().empty());
}

TEST_F(ParticleTest, GravityBendsTheFlight) {
  ps->speedMin = ps->speedMax = 0;
  ps->gravity = {0, -10, 0};
  ps->Emit(1);
  for (int i = 0; i < 4; ++i) ps->Simulate(0.1f);
  // Semi-implicit steps: v = -1, -2, -3, -4, y = -(0.1 + 0.2 + 0.3 + 0.4).
  EXPECT_NEAR(ps->particles()[0].position.y, -1.0f, 1e-4f);
}

TEST_F(ParticleTest, DirectionsStayInsideTheCone) {
  ps->speedMin = ps->speedMax = 1;
  ps->direction = {0, 1, 0};
  ps->spreadDegrees = 30;
  ps->Emit(200);
  float cos30 = std::cos(glm::radians(30.0f));
  float lowest = 1;
  // With speed 1 and the cone's axis on +y, velocity.y is the cosine of the angle to the axis, so
  // the smallest one belongs to the widest throw. 30 degrees give about 0.866, and 0.9 is about 26
  // degrees.
  for (const auto& p : ps->particles()) {
    EXPECT_NEAR(glm::length(p.velocity), 1, 1e-4f);
    lowest = std::min(lowest, p.velocity.y);
  }
  EXPECT_GE(lowest, cos30 - 1e-4f);
  EXPECT_LT(lowest, 0.9f) << "the draws reach towards the cone's rim";
}

TEST_F(ParticleTest, TheSameSeedThrowsTheSameParticles) {
  auto run = [](uint64_t seed) {
    // Each run has an engine of its own, so both calls with seed 7 begin from the same state.
    Engine e{EngineConfig{.seed = seed, .logEcho = false}};
    auto* p = e.world().Create("fx")->AddComponent<ParticleSystem>();
    p->speedMin = 0.5f;
    p->speedMax = 3;
    p->lifetimeMin = 0.5f;
    p->lifetimeMax = 2;
    p->Emit(20);
    p->Simulate(0.25f);
    std::vector<float> out;
    for (const auto& q : p->particles()) out.insert(out.end(), {q.position.x, q.position.y, q.position.z, q.lifetime});
    return out;
  };
  EXPECT_EQ(run(7), run(7));
  EXPECT_NE(run(7), run(8));
}

TEST_F(ParticleTest, PlayEmitsAtTheRateUntilStopped) {
  ps->emissionRate = 10;
  ps->lifetimeMin = ps->lifetimeMax = 5;
  ps->Play();
  // 10 a second in steps of 0.1 s is one particle a step; the lifetime of 5 keeps them alive while
  // they are counted.
  for (int i = 0; i < 10; ++i) ps->Simulate(0.1f);
  EXPECT_EQ(ps->particleCount(), 10u);
  ps->Stop();
  for (int i = 0; i < 10; ++i) ps->Simulate(0.1f);
  EXPECT_EQ(ps->particleCount(), 10u) << "stopping lets the living particles be";
  EXPECT_TRUE(ps->IsAlive());
  // The youngest has aged 1 s since the stop, so 4.5 more takes it past its lifetime of 5.
  ps->Simulate(4.5f);
  EXPECT_FALSE(ps->IsAlive());
}

TEST_F(ParticleTest, EmittedParticlesStayWhereTheyWereBornWhenTheObjectMoves) {
  ps->speedMin = ps->speedMax = 0;
  ps->Emit(1);
  ps->transform().SetLocalPosition({-3, 0, 0});
  ps->Emit(1);
  EXPECT_EQ(ps->particles()[0].position, glm::vec3(1, 0, 2));
  EXPECT_EQ(ps->particles()[1].position, glm::vec3(-3, 0, 0));
}

TEST_F(ParticleTest, FramesStepParticlesInGameTime) {
  ps->Emit(3);
  engine.Tick(1.0 / 60);  // Start; the first step
  engine.time().SetTimeScale(0);
  // 120 ticks are 2 s of real time, twice the lifetime, so ageing during the pause would show.
  for (int i = 0; i < 120; ++i) engine.Tick(1.0 / 60);
  EXPECT_EQ(ps->particleCount(), 3u) << "a paused game holds its smoke";
  engine.time().SetTimeScale(1);
  // With the first tick these make 61 steps, just over the lifetime of 1 s.
  for (int i = 0; i < 60; ++i) engine.Tick(1.0 / 60);
  EXPECT_EQ(ps->particleCount(), 0u);
}

TEST_F(ParticleTest, UnscaledParticlesLiveTheirLifetimeInRealTimeThroughAPause) {
  ps->useUnscaledTime = true;
  ps->Emit(3);
  engine.Tick(1.0 / 60);
  engine.time().SetTimeScale(0);
  for (int i = 0; i < 30; ++i) engine.Tick(1.0 / 60);
  EXPECT_EQ(ps->particleCount(), 3u) << "half of its lifetime";
  // 31 ticks have passed, about 0.52 s; 40 more make about 1.18 s.
  for (int i = 0; i < 40; ++i) engine.Tick(1.0 / 60);
  EXPECT_EQ(ps->particleCount(), 0u) << "gone while the game stands still";
}

TEST_F(ParticleTest, EmitStopsAtTheParticleLimit) {
  ps->maxParticles = 8;
  ps->Emit(5);
  // Three of these five still fit; the rest are dropped and the living ones stay.
  ps->Emit(5);
  EXPECT_EQ(ps->particleCount(), 8u);
}

}  // namespace
}  // namespace mamori

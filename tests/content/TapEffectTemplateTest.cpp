#include "content/TapEffectTemplate.h"

#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/input/Pointer.h"
#include "platform/render/ParticleSystem.h"
#include "presentation/mbTapEffect.h"

namespace mamori {
namespace {

// The pause button is tapped while the game runs and the game stops on that
// tap: the burst it made must still play out and go, not stay frozen over the
// button for the whole pause.
TEST(TapEffectTemplateTest, ATapsBurstPlaysOutWhileTheGameIsPaused) {
  Engine engine{EngineConfig{.seed = 1, .logEcho = false}};
  RegisterTapEffectTemplate(engine);
  engine.scenes().Register("A", [](Engine&) {});
  engine.scenes().LoadNow("A");
  auto* tap = engine.world().Create("TapEffect")->AddComponent<mbTapEffect>();
  tap->m_parCamera_Inspector = kTapEffectCameraPath;
  Pointer& pointer = engine.Service<Pointer>();
  auto frame = [&] {
    engine.Tick(1.0 / 60);
    pointer.BeginFrame();
  };
  frame();
  ASSERT_FALSE(tap->m_tapEffects.empty());

  pointer.Press({1700, 100});
  frame();
  engine.time().SetTimeScale(0);
  pointer.Release({1700, 100});
  frame();
  for (const Ref<ParticleSystem>& system : tap->m_tapEffects) EXPECT_GT(system->particleCount(), 0u);
  for (int i = 0; i < 60; ++i) frame();
  for (const Ref<ParticleSystem>& system : tap->m_tapEffects)
    EXPECT_EQ(system->particleCount(), 0u) << system->gameObject().name();
}

}  // namespace
}  // namespace mamori

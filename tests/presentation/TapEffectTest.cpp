#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/input/Pointer.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Screen.h"
#include "presentation/mbTapEffect.h"

namespace mamori {
namespace {

constexpr const char* kTemplate = "Test/EffectCamera";
constexpr glm::vec3 kCameraAt{50, 20, 0};

ParticleSystem* StillParticles(World& world, const char* name, Transform* parent) {
  auto* particles = world.Create(name, parent)->AddComponent<ParticleSystem>();
  particles->speedMin = particles->speedMax = 0;  // stay where they are born
  particles->lifetimeMin = particles->lifetimeMax = 10;
  return particles;
}

// A camera looking along +z with three particle systems, one of them a level down.
GameObject* BuildEffectCamera(Engine& engine, Transform* parent) {
  World& world = engine.world();
  GameObject* root = world.Create("EffectCamera", parent);
  root->transform().SetPosition(kCameraAt);
  root->AddComponent<Camera>()->orthographicSize = 5;  // 108 pixels a unit on 1080 lines
  StillParticles(world, "Sparks", &root->transform());
  ParticleSystem* circles = StillParticles(world, "Circles", &root->transform());
  StillParticles(world, "Dots", &circles->transform());
  return root;
}

struct TapEffectTest : ::testing::Test {
  Engine engine{EngineConfig{.seed = 1, .logEcho = false}};
  World& world = engine.world();
  Pointer& pointer = engine.Service<Pointer>();
  mbTapEffect* tap = nullptr;

  void SetUp() override {
    engine.resources().Register(kTemplate, BuildEffectCamera);
    engine.scenes().Register("A", [](Engine&) {});
    engine.scenes().Register("B", [](Engine&) {});
    engine.scenes().LoadNow("A");
  }
  mbTapEffect* MakeTapEffect(const std::string& path = kTemplate) {
    tap = world.Create("TapEffect")->AddComponent<mbTapEffect>();
    tap->m_parCamera_Inspector = path;
    return tap;
  }
  // One frame as a backend runs it, pressing or letting go first.
  enum class Input { None, Press, Release };
  void Frame(Input input = Input::None, glm::vec2 at = {0, 0}) {
    pointer.BeginFrame();
    if (input == Input::Press) pointer.Press(at);
    if (input == Input::Release) pointer.Release(at);
    engine.Tick(1.0 / 60);
  }
  void Tap(glm::vec2 at) {
    Frame(Input::Press, at);
    Frame(Input::Release, at);
  }
  std::vector<ParticleSystem*> Systems() const {
    std::vector<ParticleSystem*> out;
    for (const Ref<ParticleSystem>& ref : tap->m_tapEffects) out.push_back(ref.Get());
    return out;
  }
  int EffectCameras() const {
    int n = 0;
    for (GameObject* go : world.AllObjects())
      if (go->name() == "EffectCamera(Clone)" && !go->destroyPending()) ++n;
    return n;
  }
};

TEST_F(TapEffectTest, APressFiresEverySystemOnceAtThePointUnderThePointer) {
  MakeTapEffect();
  Frame();  // first frame: the camera is made
  ASSERT_TRUE(tap->m_parCamera);
  EXPECT_EQ(&tap->m_parCamera->gameObject(), world.Find("EffectCamera(Clone)"));
  const std::vector<ParticleSystem*> systems = Systems();
  ASSERT_EQ(systems.size(), 3u);

  // 10 units in front of the camera, under (300, 200): 660 pixels left of and
  // 340 above the middle of the screen.
  const glm::vec3 expected = kCameraAt + glm::vec3((300 - 960) / 108.0f, (540 - 200) / 108.0f, 10);
  Frame(Input::Press, {300, 200});
  for (ParticleSystem* system : systems) {
    SCOPED_TRACE(system->gameObject().name());
    ASSERT_NE(system, nullptr);
    ASSERT_EQ(system->particleCount(), 1u);
    const glm::vec3 p = system->particles()[0].position;
    EXPECT_NEAR(p.x, expected.x, 1e-3f);
    EXPECT_NEAR(p.y, expected.y, 1e-3f);
    EXPECT_NEAR(p.z, expected.z, 1e-3f);
  }

  // Holding and letting go are not presses; the next press fires again.
  Frame();
  Frame(Input::Release, {300, 200});
  for (ParticleSystem* system : systems) EXPECT_EQ(system->particleCount(), 1u);
  Tap({1800, 1000});
  for (ParticleSystem* system : systems) {
    ASSERT_EQ(system->particleCount(), 2u);
    EXPECT_NEAR(system->particles()[1].position.x, kCameraAt.x + (1800 - 960) / 108.0f, 1e-3f);
    EXPECT_NEAR(system->particles()[1].position.y, kCameraAt.y + (540 - 1000) / 108.0f, 1e-3f);
  }
}

// In a window of another shape the game's frame has bars beside it; a press
// there lands on nothing and makes no burst.
TEST_F(TapEffectTest, APressInTheBarsBesideTheMainCamerasFrameMakesNoBurst) {
  GameObject* main = world.Create("Main Camera");
  main->SetTag("MainCamera");
  main->AddComponent<Camera>()->rect = {0.25f, 0, 0.5f, 1};  // pixels 480 to 1440 of 1920
  MakeTapEffect();
  Frame();
  Tap({100, 500});
  Tap({1700, 500});
  for (ParticleSystem* system : Systems()) EXPECT_EQ(system->particleCount(), 0u);
  Tap({500, 500});
  for (ParticleSystem* system : Systems()) EXPECT_EQ(system->particleCount(), 1u);
}

// The camera's forward direction goes onto the screen point as it is, its y
// turned over for a screen whose y grows downwards: the effect camera (looking
// along +z) gets its bursts 10 units deep, a turned one pixels beside the finger.
TEST_F(TapEffectTest, TheEffectPointTakesTheForwardDirectionOntoTheScreenPoint) {
  struct Case {
    const char* pose;
    glm::vec3 euler;
    glm::vec3 screen;  // where the point lies for a finger at (400, 300)
  };
  const Case cases[] = {{"ahead", {0, 0, 0}, {400, 300, 10}},
                        {"looking up", {-90, 0, 0}, {400, 290, 0}},
                        {"looking down", {90, 0, 0}, {400, 310, 0}},
                        {"turned right", {0, 90, 0}, {410, 300, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pose);
    GameObject* go = world.Create("Camera");
    go->transform().SetPosition({3, -2, 7});
    go->transform().SetLocalEulerAngles(c.euler);
    auto* camera = go->AddComponent<Camera>();
    const glm::vec3 s = camera->WorldToScreenPoint(mbTapEffect::EffectPoint(*camera, {400, 300}));
    EXPECT_NEAR(s.x, c.screen.x, 1e-3f);
    EXPECT_NEAR(s.y, c.screen.y, 1e-3f);
    EXPECT_NEAR(s.z, c.screen.z, 1e-3f);
    world.DestroyImmediate(go);
  }
}

TEST_F(TapEffectTest, NoPressNoParticles) {
  MakeTapEffect();
  Frame();
  pointer.Move({500, 500});
  for (int i = 0; i < 30; ++i) Frame();
  for (ParticleSystem* system : Systems()) EXPECT_EQ(system->particleCount(), 0u);
}

TEST_F(TapEffectTest, TheCameraIsRebuiltAfterEverySceneLoad) {
  MakeTapEffect();
  world.DontDestroyOnLoad(&tap->gameObject());
  Frame();
  Ref<Camera> first = tap->m_parCamera;
  ASSERT_TRUE(first);

  for (const char* scene : {"B", "A"}) {
    SCOPED_TRACE(scene);
    auto load = engine.scenes().LoadAsync(scene);
    while (!load->isDone) Frame();
    EXPECT_FALSE(first);  // went with the old scene
    ASSERT_TRUE(tap->m_parCamera);
    EXPECT_EQ(EffectCameras(), 1);
    const std::vector<ParticleSystem*> systems = Systems();
    ASSERT_EQ(systems.size(), 3u);
    Tap({960, 540});
    for (ParticleSystem* system : systems) {
      ASSERT_NE(system, nullptr);
      EXPECT_EQ(system->particleCount(), 1u);
      EXPECT_EQ(system->gameObject().GetComponentInParent<Camera>(), tap->m_parCamera.Get());
    }
    first = tap->m_parCamera;
  }
}

TEST_F(TapEffectTest, OneThatComesWithTheSceneMakesOneCamera) {
  engine.scenes().Register("WithTap", [this](Engine&) { MakeTapEffect(); });
  engine.scenes().LoadNow("WithTap");  // its load notice comes before its first frame
  Frame();
  EXPECT_EQ(EffectCameras(), 1);
}

TEST_F(TapEffectTest, AMissingTemplateIsLoggedAndPressesDoNothing) {
  MakeTapEffect("Test/NoSuchCamera");
  Frame();
  EXPECT_TRUE(engine.log().Contains(LogLevel::Error, "Test/NoSuchCamera"));
  EXPECT_FALSE(tap->m_parCamera);
  Tap({100, 100});
  EXPECT_TRUE(tap->m_tapEffects.empty());
}

}  // namespace
}  // namespace mamori

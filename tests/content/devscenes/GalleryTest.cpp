/*
 * Builds the gallery scene in a real engine with a headless backend, lets it run for half a second
 * of game time and judges the outcome twice: by the pixels drawn and by the objects alive in the
 * world. All the running is done in SetUp, so a test only reads a finished state. The render
 * system still holds the draw list that was presented, which lets a test trace the picture back to
 * the images it asked for.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "content/Content.h"
#include "content/devscenes/GalleryScene.h"
#include "platform/backend/HeadlessBackend.h"
#include "platform/core/Engine.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSystem.h"

namespace mamori {
namespace {

using Rgba = HeadlessBackend::Rgba;

// The Gallery drawn headless as the screenshot command draws it: 30 frames
// at the fixed step, then one picture.
struct GalleryTest : ::testing::Test {
  Engine engine{EngineConfig{.seed = 1, .logEcho = false}};
  std::unique_ptr<HeadlessBackend> backend;

  void SetUp() override {
    RegisterContent(engine);
    backend = std::make_unique<HeadlessBackend>(engine);
    // A fatal failure in SetUp keeps the test body from running, so no test reads pixels from a
    // backend that did not start.
    ASSERT_TRUE(backend->error().empty()) << backend->error();
    backend->BeginFrame();
    ASSERT_TRUE(engine.scenes().LoadNow(kGalleryScene));
    for (int i = 0; i < 30; ++i) {
      backend->BeginFrame();
      engine.Tick(1.0 / 60);
    }
    backend->Present(engine.Service<RenderSystem>().drawList());
  }
  void TearDown() override {
    // The objects go first, while backend and engine both exist. The backend was built on the
    // engine and goes next; the engine is a member and goes last.
    engine.world().DestroyAll();
    backend.reset();
  }

  // Distinct colours in a box of the picture, every other pixel.
  size_t Colours(int x0, int y0, int w, int h) const {
    std::set<uint32_t> seen;
    for (int y = y0; y < y0 + h; y += 2)
      for (int x = x0; x < x0 + w; x += 2) {
        const Rgba p = backend->Pixel(x, y);
        // The three channels are packed into one key, 8 bits each: r 1, g 2, b 3 gives 66051.
        // Alpha is left out.
        seen.insert(uint32_t(p.r) << 16 | uint32_t(p.g) << 8 | p.b);
      }
    return seen.size();
  }
};

TEST_F(GalleryTest, DrawsAFullPictureWithEveryPanelFilledAndNoMissingArt) {
  EXPECT_EQ(backend->width(), 1920);
  EXPECT_EQ(backend->height(), 1080);
  for (const LogEntry& e : engine.log().Entries()) EXPECT_NE(e.level, LogLevel::Error) << e.text;

  // Every image the frame asked for was found.
  std::set<std::string> images;
  for (const DrawCommand& c : engine.Service<RenderSystem>().drawList().commands())
    if (!c.image.empty()) images.insert(c.image);
  EXPECT_GE(images.size(), 8u);
  // An image that could not be found is drawn as a placeholder, so the picture alone would not
  // give it away.
  for (const std::string& image : images) EXPECT_FALSE(backend->images().Get(image).placeholder) << image;

  EXPECT_GT(Colours(0, 0, 1920, 1080), 500u);
  // The six UI panels and the world's viewport each show more than a flat fill.
  struct Area {
    const char* name;
    int x, y, w, h;
  };
  const Area areas[] = {{"text", 20, 80, 560, 320},        {"images", 600, 80, 540, 320},
                        {"buttons", 20, 415, 560, 320},    {"toggles", 600, 415, 540, 320},
                        {"scroll view", 20, 750, 560, 310}, {"mask", 600, 750, 540, 310},
                        {"world", 1160, 80, 740, 985}};
  for (const Area& a : areas) EXPECT_GT(Colours(a.x, a.y, a.w, a.h), 40u) << a.name;
}

TEST_F(GalleryTest, TheTapEffectAndTheParticlesAreLive) {
  GameObject* effectCamera = engine.world().Find("TapEffectCamera(Clone)");
  ASSERT_NE(effectCamera, nullptr);
  std::vector<ParticleSystem*> systems;
  effectCamera->GetComponentsInChildren(systems);
  ASSERT_FALSE(systems.empty());
  // Every system under the camera must have emitted within the 30 frames; one idle system fails
  // the test.
  for (ParticleSystem* s : systems) EXPECT_GT(s->particleCount(), 0u) << s->gameObject().name();
  for (const char* name : {"Smoke", "Beans"}) {
    GameObject* go = engine.world().Find(name);
    ASSERT_NE(go, nullptr) << name;
    EXPECT_GT(go->GetComponent<ParticleSystem>()->particleCount(), 3u) << name;
  }
}

}  // namespace
}  // namespace mamori

/*
 * Checks that a camera keeps a 16:9 frame centred on any screen, with the leftover bars painted by
 * a separate background camera. The first test calls the fitting function alone; the others load a
 * scene built by the fixture, tick the engine and read the results from cameras, draw commands or
 * a canvas. The screen size is set before the tick that should react to it. Two scenes differ only
 * in bar colour, which tells a remade background camera from a surviving one.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Screen.h"
#include "presentation/mbAspectCamera.h"
#include "presentation/mbAspectCameraCanvas.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UIFactory.h"

namespace mamori {
namespace {

// Viewports are fractions of the screen. At 2340x1080 the height limits the frame: 1080 * 16 / 9 =
// 1920 wide, 1920 / 2340 = 0.8205, and half the remainder, 0.0897, is the left bar. At 1024x768
// the width limits it: 576 / 768 = 0.75, with 0.125 above and below.
TEST(AspectCameraFit, LargestCentredFrameOnAnyScreen) {
  struct Case {
    float w, h;
    Rect expected;
  };
  const Case cases[] = {
      {1920, 1080, {0, 0, 1, 1}},
      {2340, 1080, {0.0897f, 0, 0.8205f, 1}},
      {1024, 768, {0, 0.125f, 1, 0.75f}},
      {1080, 2340, {0, 0.3702f, 1, 0.2596f}},
  };
  for (const Case& c : cases) {
    Rect r = mbAspectCamera::FitViewport({16, 9}, c.w, c.h);
    EXPECT_NEAR(r.x, c.expected.x, 1e-4) << c.w << "x" << c.h;
    EXPECT_NEAR(r.y, c.expected.y, 1e-4) << c.w << "x" << c.h;
    EXPECT_NEAR(r.w, c.expected.w, 1e-4) << c.w << "x" << c.h;
    EXPECT_NEAR(r.h, c.expected.h, 1e-4) << c.w << "x" << c.h;
    // Bars of equal size on both sides.
    EXPECT_NEAR(r.x * 2 + r.w, 1, 1e-6);
    EXPECT_NEAR(r.y * 2 + r.h, 1, 1e-6);
  }
}

struct AspectCameraTest : ::testing::Test {
  Engine engine{EngineConfig{.seed = 1, .logEcho = false}};
  // Null until a scene is loaded, then the camera of the scene built last; each load replaces it.
  Camera* main = nullptr;

  void SetUp() override {
    // Registering only stores the builder; the objects appear when LoadNow runs it.
    engine.scenes().Register("A", [this](Engine& e) { Build(e, Color32{200, 0, 0, 255}); });
    engine.scenes().Register("B", [this](Engine& e) { Build(e, Color32{0, 0, 200, 255}); });
  }
  void Build(Engine& e, Color32 bars) {
    GameObject* go = e.world().Create("Main Camera");
    go->SetTag("MainCamera");
    main = go->AddComponent<Camera>();
    go->AddComponent<mbAspectCamera>()->backgroundColor = bars;
  }
  // Inside the fixture this name hides the Screen type, hence the mamori:: qualifier in the body.
  void Screen(int w, int h) {
    engine.Service<mamori::Screen>().width = w;
    engine.Service<mamori::Screen>().height = h;
  }
  // Counts by name over the whole world, so a duplicate or a leftover from an earlier scene would
  // show up.
  int BackgroundCameras() {
    int n = 0;
    for (GameObject* go : engine.world().AllObjects()) n += go->name() == mbAspectCamera::kBackgroundCameraName;
    return n;
  }
};

TEST_F(AspectCameraTest, FitsOnTheFirstFrameAndRefitsWhenTheScreenChanges) {
  Screen(2340, 1080);
  engine.scenes().LoadNow("A");
  engine.Tick(1.0 / 60);
  EXPECT_NEAR(main->rect.w, 0.8205f, 1e-4);
  EXPECT_NEAR(main->aspect(), 16.0f / 9.0f, 1e-3);
  Screen(1080, 2340);  // turned to portrait
  // Nothing is reloaded: the same camera must notice the new size during an ordinary tick.
  engine.Tick(1.0 / 60);
  EXPECT_NEAR(main->rect.h, 0.2596f, 1e-4);
  EXPECT_EQ(main->rect.w, 1.0f);
}

TEST_F(AspectCameraTest, OneBackgroundCameraPaintsTheBarsAndIsRemadePerScene) {
  Screen(1024, 768);
  engine.scenes().LoadNow("A");
  // A second aspect camera in the same scene reuses the background camera.
  engine.world().Create("Another")->AddComponent<mbAspectCamera>()->backgroundColor = Color32{0, 255, 0, 255};
  engine.Tick(1.0 / 60);
  ASSERT_EQ(BackgroundCameras(), 1);
  Camera* background = mbAspectCamera::backgroundCamera(engine);
  ASSERT_NE(background, nullptr);
  EXPECT_EQ(background->depth, -99);
  // An empty mask: this camera clears the screen but draws no objects.
  EXPECT_EQ(background->cullingMask, 0u);
  EXPECT_EQ(background->backgroundColor, (Color{200 / 255.0f, 0, 0, 1})) << "the creator's colour is kept";

  // The bars are the background camera's full-screen clear under the main camera's viewport.
  engine.Service<RenderSystem>().Build();
  const auto& commands = engine.Service<RenderSystem>().drawList().commands();
  ASSERT_GE(commands.size(), 2u);
  EXPECT_EQ(commands[0].kind, DrawKind::Fill);
  EXPECT_EQ(commands[0].clip, (Rect{0, 0, 1024, 768}));
  // The fitted viewport in pixels: 0.125 * 768 = 96 from the top and 0.75 * 768 = 576 high.
  EXPECT_EQ(commands[1].clip, (Rect{0, 96, 1024, 576}));

  engine.scenes().LoadNow("B");
  engine.Tick(1.0 / 60);
  EXPECT_EQ(BackgroundCameras(), 1) << "the old one went with its scene";
  // Scene B's blue shows that the camera was made anew; a kept one would still be red.
  EXPECT_EQ(mbAspectCamera::backgroundCamera(engine)->backgroundColor, (Color{0, 0, 200 / 255.0f, 1}));
}

TEST_F(AspectCameraTest, ACanvasWithTheComponentDrawsInsideTheFittedViewport) {
  Screen(2340, 1080);
  engine.scenes().LoadNow("A");
  Canvas* canvas = ui::CreateCanvas(engine.world(), "Canvas");
  canvas->gameObject().AddComponent<mbAspectCameraCanvas>();
  // The component sets up the canvas during this tick, so the checks have to come after it.
  engine.Tick(1.0 / 60);
  EXPECT_EQ(canvas->renderMode, CanvasRenderMode::ScreenSpaceCamera);
  EXPECT_EQ(canvas->worldCamera.Get(), main);
  EXPECT_FALSE(canvas->pixelPerfect);
  EXPECT_EQ(canvas->planeDistance, 1.0f);
  // Brings the canvas's pixel rectangle and scale up to date with the fitted camera before they
  // are read. The bar is (2340 - 1920) / 2 = 210 px, which 2340 * 0.0897 matches within the
  // tolerance.
  canvas->Refresh();
  EXPECT_NEAR(canvas->pixelRect().x, 2340 * 0.0897f, 1.0f);
  EXPECT_NEAR(canvas->pixelRect().w, 1920, 1.0f);
  EXPECT_NEAR(canvas->scaleFactor(), 1.0f, 1e-3) << "a 1920x1080 frame in the middle of the wide screen";
}

}  // namespace
}  // namespace mamori

/*
 * Renders one small frame filled with red, captures it and reads the PNG back to check its size
 * and centre pixel. The request is made during Update, but the file appears only after the whole
 * frame, so a component looks for it too early on purpose.
 */
#include <gtest/gtest.h>

#include <SDL_image.h>

#include "platform/core/Engine.h"
#include "platform/core/Files.h"
#include "platform/render/Screen.h"
#include "platform/services/PersistentData.h"
#include "platform/services/ScreenCapture.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/UIFactory.h"
#include "tests/support/TempFolder.h"

namespace mamori {
namespace {

// Asks for a capture in its Update and looks for the file later in the same frame.
class Asker : public Component {
 public:
  // Starts as true so that the test also fails if LateUpdate never runs.
  bool foundInLateUpdate = true;
  void Update() override { engine().Service<ScreenCapture>().CaptureScreenshot("image.png"); }
  void LateUpdate() override {
    foundInLateUpdate = Files::Exists(engine().Service<PersistentData>().In("image.png"));
    // Stops after one frame, so no second capture is asked for.
    SetEnabled(false);
  }
};

TEST(ScreenCaptureTest, TheFrameIsWrittenAsPngAtItsEnd) {
  Engine engine{EngineConfig{.seed = 1, .logEcho = false}};
  test::TempFolder folder;
  // Set before the frame runs, so the relative name given to the capture resolves into the
  // temporary folder.
  engine.Service<PersistentData>().SetPath(folder.path());
  Screen& screen = engine.Service<Screen>();
  screen.width = 320;
  screen.height = 180;
  Canvas* canvas = ui::CreateCanvas(engine.world(), "C");
  ui::CreateImage(engine.world(), "Red", &canvas->transform(), RectDef::Stretch(), Color{1, 0, 0, 1});
  auto* asker = engine.world().Create("Asker")->AddComponent<Asker>();
  engine.Tick(1.0 / 60);
  EXPECT_FALSE(asker->foundInLateUpdate) << "written only once the frame has ended";
  const auto path = folder.path() / "image.png";
  ASSERT_TRUE(Files::Exists(path));
  SDL_Surface* picture = IMG_Load(path.string().c_str());
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->w, 320);
  EXPECT_EQ(picture->h, 180);
  // A loaded PNG may come with or without alpha. Converting fixes the layout at four bytes per
  // pixel, with red first on any byte order.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(picture, SDL_PIXELFORMAT_RGBA32, 0);
  // The centre pixel: row 90 times the row length in bytes, plus column 160 times 4. The pitch is
  // used because rows may be padded.
  const auto* px = static_cast<const uint8_t*>(rgba->pixels) + 90 * rgba->pitch + 160 * 4;
  EXPECT_EQ(px[0], 255);
  EXPECT_EQ(px[1], 0);
  SDL_FreeSurface(rgba);
  SDL_FreeSurface(picture);
  engine.world().DestroyAll();
}

}  // namespace
}  // namespace mamori

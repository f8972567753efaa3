#include <filesystem>
#include <string>

#include "platform/backend/HeadlessBackend.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/CutoutMask.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextReveal.h"
#include "tests/platform/ui/UiTestKit.h"

namespace mamori {
namespace {

namespace fs = std::filesystem;

// A tutorial-like screen drawn for real: two buttons under a dim cover with a
// round hole over one, and a message window on the cover whose Japanese
// message is half revealed. The picture is kept under the build folder to be
// looked at.
struct RevealCutoutPictureTest : testing::UiFixture {
  HeadlessBackend backend{engine, HeadlessDef{.width = 960, .height = 540,
                                              .assets = {.contentDir = fs::path(MAMORI_SOURCE_DIR) / "tests" / "data"}}};
  Text* message = nullptr;
  TextReveal* reveal = nullptr;

  void SetUp() override {
    ASSERT_EQ(backend.error(), "");
    ASSERT_TRUE(backend.fonts().Available()) << "install " << kFontPackage;
    SetScreen(960, 540);
    ui::CreateImage(world, "Field", root(), RectDef::Stretch(), Color::Hex(0x8FD18A));
    ui::CreateButton(world, "Place", root(), RectDef::At({0.5f, 0.5f}, {-400, 150}, {260, 260}), "配置");
    ui::CreateButton(world, "Enhance", root(), RectDef::At({0.5f, 0.5f}, {400, 150}, {260, 260}), "強化");

    Canvas* overlay = ui::CreateCanvas(world, "Tutorial", 10);
    CutoutMask* cover = ui::CreateCutoutMask(world, "Cover", &overlay->transform(), {0, 0, 0, 0.6f},
                                             RectDef::At({0.5f, 0.5f}, {-400, 150}, {100, 100}));
    cover->holeSprite = Sprite{"ui/round_hole.svg"};
    cover->hole->SetLocalScale({3, 3, 1});

    Image* window = ui::CreateImage(world, "MessageWindow", &overlay->transform(),
                                    RectDef::At({0.5f, 0}, {0, 200}, {1200, 300}), Color{1, 1, 1, 0.95f});
    message = ui::CreateText(world, "Message", &window->transform(), RectDef::Stretch(30),
                             "ここをタップすると、なかまを配置できます。「人脈」がたりないときは、てきをたおしてふやしましょう。",
                             48, Color::Black(), TextAlign::MiddleCenter);
    reveal = message->gameObject().AddComponent<TextReveal>();
    reveal->charactersPerSecond = 20;
  }
  void Present() { backend.Present(engine.Service<RenderSystem>().Build()); }
  int Brightness(glm::vec2 canvasPoint) {  // in 1920x1080 units
    const auto p = backend.Pixel(static_cast<int>(canvasPoint.x / 2), static_cast<int>(canvasPoint.y / 2));
    return p.r + p.g + p.b;
  }
  // Dark pixels inside the message window (180..780 x 290..440 on this
  // half-size screen): the glyphs drawn.
  int Ink() {
    int n = 0;
    for (int y = 290; y < 440; ++y)
      for (int x = 180; x < 780; ++x) {
        const auto p = backend.Pixel(x, y);
        n += p.r + p.g + p.b < 200;
      }
    return n;
  }
};

TEST_F(RevealCutoutPictureTest, HalfRevealedMessageOverACoverWithARoundHole) {
  const int n = reveal->characterCount();
  for (int i = 0; i < 3 * n / 2; ++i) Frame();  // n/2 characters at 20 a second, 60 frames a second
  ASSERT_EQ(reveal->visibleCharacters(), n / 2);
  Present();
  ASSERT_EQ(backend.SavePng((fs::path(MAMORI_BINARY_DIR) / "ui_reveal_cutout_half.png").string()).error(), "");
  const int halfInk = Ink();

  // The hole, 300 across around (560, 390), lets the white button show
  // undimmed; its corners, outside the round window, are dimmed like the rest.
  EXPECT_GT(Brightness({560, 390 - 100}), 600);
  EXPECT_LT(Brightness({560 + 120, 390 + 120}), 350);  // the button's corner
  EXPECT_LT(Brightness({1360, 390 - 100}), 350);       // the other button

  reveal->Finish();
  Frame();
  Present();
  ASSERT_EQ(backend.SavePng((fs::path(MAMORI_BINARY_DIR) / "ui_reveal_cutout_full.png").string()).error(), "");
  const int fullInk = Ink();
  EXPECT_GT(halfInk, fullInk / 4);
  EXPECT_LT(halfInk, fullInk * 3 / 4);
}

}  // namespace
}  // namespace mamori

#include <filesystem>
#include <string>
#include <vector>

#include "platform/backend/HeadlessBackend.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/CutoutMask.h"
#include "platform/ui/CutoutRaycastFilter.h"
#include "platform/ui/Image.h"
#include "platform/ui/Mask.h"
#include "tests/platform/ui/UiTestKit.h"

namespace mamori {
namespace {

using testing::FieldProbe;
using testing::UiFixture;

// A screen with two buttons and, on a canvas above it, a dim cover with a
// 100x100 hole over the left button; no touch gets through at first.
struct CutoutMaskTest : UiFixture {
  std::vector<std::string> clicks;
  FieldProbe* field = world.Create("Field")->AddComponent<FieldProbe>();
  Canvas* overlay = ui::CreateCanvas(world, "Overlay", 10);
  CutoutMask* cover = nullptr;
  RectTransform* hole = nullptr;
  CutoutRaycastFilter* filter = nullptr;

  CutoutMaskTest() {
    MakeButton("left", {-400, 0});
    MakeButton("right", {400, 0});
    cover = ui::CreateCutoutMask(world, "Cover", &overlay->transform(), {0, 0, 0, 0.6f},
                                 RectDef::At({0.5f, 0.5f}, {-400, 0}, {100, 100}));
    filter = cover->GetComponent<CutoutRaycastFilter>();
    hole = cover->hole.Get();
  }
  void MakeButton(const std::string& name, glm::vec2 at) {
    Button* b = ui::CreateButton(world, name, root(), RectDef::At({0.5f, 0.5f}, at, {300, 300}));
    b->onClick.AddListener([this, name] { clicks.push_back(name); });
  }
  DrawList Draw() {
    DrawList list;
    overlay->Draw(list);
    return list;
  }
  // Whether some quad of the list covers the screen point.
  static bool Covered(const DrawList& list, glm::vec2 p) {
    for (const DrawCommand& c : list.commands()) {
      if (c.kind != DrawKind::Quad || !c.image.empty()) continue;
      const Rect r{c.corners[0].x, c.corners[0].y, c.corners[2].x - c.corners[0].x, c.corners[2].y - c.corners[0].y};
      if (r.Contains(p.x, p.y)) return true;
    }
    return false;
  }
};

TEST_F(CutoutMaskTest, TouchesInsideTheHoleReachTheControlBeneathOnlyWithTheFilterOn) {
  struct Case {
    const char* what;
    bool filterOn;
    glm::vec2 at;
    const char* clicked;  // "" for none
  };
  const Case cases[] = {
      {"in the hole, filter off", false, {560, 540}, ""},
      {"in the hole, filter on", true, {560, 540}, "left"},
      {"on the hole's edge, filter on", true, {511, 491}, "left"},
      {"on the button beside the hole, filter on", true, {660, 540}, ""},
      {"on the other button, filter on", true, {1360, 540}, ""},
      {"on the other button, filter off", false, {1360, 540}, ""},
      {"on nothing, filter on", true, {960, 100}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    clicks.clear();
    field->taps = 0;
    filter->SetEnabled(c.filterOn);
    Tap(c.at);
    EXPECT_EQ(clicks, std::string(c.clicked).empty() ? std::vector<std::string>{}
                                                      : std::vector<std::string>{c.clicked});
    // The cover or a button takes every press: none reaches the field.
    EXPECT_EQ(field->taps, 0);
  }
}

TEST_F(CutoutMaskTest, TheHoleFollowsItsObjectsPositionAndScale) {
  filter->SetEnabled(true);
  hole->SetLocalPosition({400, 0, 0});  // over the right button
  Tap({560, 540});
  Tap({1360, 540});
  EXPECT_EQ(clicks, (std::vector<std::string>{"right"}));
  EXPECT_TRUE(Covered(Draw(), {560, 540}));
  EXPECT_FALSE(Covered(Draw(), {1360, 540}));

  hole->SetLocalScale({2.5f, 2.5f, 1});  // 250x250 around (1360, 540)
  Tap({1360 + 120, 540 + 120});
  EXPECT_EQ(clicks.size(), 2u);
  EXPECT_FALSE(Covered(Draw(), {1360 + 120, 540 + 120}));
  EXPECT_TRUE(Covered(Draw(), {1360 + 130, 540}));

  // A hidden hole cuts nothing.
  hole->gameObject().SetActive(false);
  Tap({1360, 540});
  EXPECT_EQ(clicks.size(), 2u);
  EXPECT_TRUE(Covered(Draw(), {1360, 540}));
  EXPECT_EQ(Draw().size(), 1u);
}

TEST_F(CutoutMaskTest, DrawingCoversAllButTheHoleOnceInTheCoversColour) {
  DrawList list = Draw();
  ASSERT_EQ(list.size(), 4u);
  float area = 0;
  for (const DrawCommand& c : list.commands()) {
    EXPECT_EQ(c.color, (Color{0, 0, 0, 0.6f}));
    area += (c.corners[2].x - c.corners[0].x) * (c.corners[2].y - c.corners[0].y);
  }
  EXPECT_NEAR(area, 1920.0f * 1080 - 100 * 100, 1);  // no band overlaps another
  // The hole is 510..610 x 490..590.
  for (glm::vec2 p : {glm::vec2{511, 491}, {560, 540}, {609, 589}}) EXPECT_FALSE(Covered(list, p)) << p.x;
  for (glm::vec2 p : {glm::vec2{509, 540}, {611, 540}, {560, 489}, {560, 591}, {0, 0}, {1919, 1079}})
    EXPECT_TRUE(Covered(list, p)) << p.x << "," << p.y;
}

TEST_F(CutoutMaskTest, AHoleOverTheScreensEdgeIsCutToTheCover) {
  hole->SetLocalPosition({-960, 540, 0});  // centred on the top-left corner
  DrawList list = Draw();
  EXPECT_FALSE(Covered(list, {10, 10}));
  EXPECT_TRUE(Covered(list, {60, 10}));
  EXPECT_TRUE(Covered(list, {10, 60}));
  for (const DrawCommand& c : list.commands()) {
    EXPECT_GE(c.corners[0].x, 0);
    EXPECT_GE(c.corners[0].y, 0);
    EXPECT_LE(c.corners[2].x, 1920);
    EXPECT_LE(c.corners[2].y, 1080);
  }
  hole->SetLocalPosition({-2000, 0, 0});  // off the screen: all covered
  EXPECT_EQ(Draw().size(), 1u);
}

TEST_F(CutoutMaskTest, AHolePictureIsDrawnOverTheHoleInTheCoversColour) {
  cover->holeSprite = Sprite{"ui/round_hole.svg"};
  DrawList list = Draw();
  ASSERT_EQ(list.size(), 5u);
  const DrawCommand& picture = list.commands()[4];
  EXPECT_EQ(picture.image, "ui/round_hole.svg");
  EXPECT_EQ(picture.color, cover->color);
  EXPECT_EQ(picture.corners[0], glm::vec2(510, 490));
  EXPECT_EQ(picture.corners[2], glm::vec2(610, 590));
  EXPECT_TRUE(picture.clipped);
}

// Drawn for real over a plain field: the cover darkens every pixel around a
// round hole by its alpha once (no seam covered twice, no gap left open),
// wherever the hole's edges fall between pixels.
TEST(CutoutMaskPictureTest, EveryPixelAroundTheHoleIsCoveredOnce) {
  Engine engine{EngineConfig{.seed = 1, .logEcho = false}};
  HeadlessBackend backend{engine, HeadlessDef{.width = 1920, .height = 1080,
                                              .assets = {.contentDir = std::filesystem::path(MAMORI_SOURCE_DIR) /
                                                                       "tests" / "data"}}};
  ASSERT_EQ(backend.error(), "");
  Screen& screen = engine.Service<Screen>();
  screen.width = 1920;
  screen.height = 1080;
  Canvas* field = ui::CreateCanvas(engine.world(), "Field");
  ui::CreateImage(engine.world(), "Ground", &field->transform(), RectDef::Stretch(), Color::Hex(0x8FD18A));
  Canvas* overlay = ui::CreateCanvas(engine.world(), "Overlay", 10);
  // Clipped, as a canvas inside a camera's viewport is.
  RectTransform* view = ui::CreateRect(engine.world(), "View", &overlay->transform(), RectDef::Stretch());
  view->gameObject().AddComponent<Mask>();
  CutoutMask* cover = ui::CreateCutoutMask(engine.world(), "Cover", view, {0, 0, 0, 0.6f},
                                           RectDef::At({0.5f, 0.5f}, {0, 0}, {100, 100}));
  cover->holeSprite = Sprite{"ui/round_hole.svg"};
  // The cover's colour over the ground, drawn once: the darkest any pixel may be.
  auto present = [&] {
    backend.BeginFrame();
    engine.Tick(1.0 / 60);
    backend.Present(engine.Service<RenderSystem>().Build());
  };
  cover->hole->gameObject().SetActive(false);
  present();
  const auto once = backend.Pixel(5, 5);
  cover->hole->gameObject().SetActive(true);
  struct Case {
    glm::vec2 at;
    glm::vec2 scale;
  };
  // Centres and sizes that put the edges on whole pixels, halves and other fractions.
  const Case cases[] = {
      {{0, 0}, {1, 1}},
      {{0.5f, 0.5f}, {1, 1}},
      {{-20.5f, 13.5f}, {2.33f, 1.71f}},
      {{7.25f, -3.75f}, {1.55f, 0.93f}},
      {{100.3f, 40.6f}, {1.01f, 2.05f}},
      {{-460, 461}, {4.65f, 1.71f}},  // over the top edge
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.at.x) + "," + std::to_string(c.at.y) + " x " + std::to_string(c.scale.x));
    cover->hole->SetLocalPosition({c.at, 0});
    cover->hole->SetLocalScale({c.scale, 1});
    present();
    // Outside the hole's box (a pixel's margin for its edges) every pixel is
    // covered exactly once; inside, the picture may leave it open, never darker.
    const Rect box = cover->hole->screenBounds();
    int wrong = 0, firstX = -1, firstY = -1;
    for (int y = 0; y < 1080; ++y)
      for (int x = 0; x < 1920; ++x) {
        const auto p = backend.Pixel(x, y);
        const int d = p.r + p.g + p.b - (once.r + once.g + once.b);
        const bool outside = x + 1 < box.x || x > box.xMax() || y + 1 < box.y || y > box.yMax();
        if (d < -3 || (outside && d > 3)) {
          if (wrong++ == 0) firstX = x, firstY = y;
        }
      }
    EXPECT_EQ(wrong, 0) << "first at " << firstX << "," << firstY;
  }
}

}  // namespace
}  // namespace mamori

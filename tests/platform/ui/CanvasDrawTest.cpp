/*
 * These tests build small UI trees, draw them into a list of commands and check the list's order,
 * geometry, colours and clipping without rendering pixels. Boxes carry a number in their red
 * channel, which is read back from the quads to show what was drawn and in which order. Most tests
 * draw one canvas directly; the last two go through the render system, which also orders canvases
 * and cameras. Expected positions are in screen pixels with y growing downwards, while offsets in
 * the layout definitions grow upwards.
 */
#include <vector>

#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Screen.h"
#include "platform/ui/Image.h"
#include "platform/ui/Mask.h"
#include "platform/ui/Text.h"
#include "tests/platform/ui/UiTestKit.h"

namespace mamori {
namespace {

using testing::UiFixture;

// Each image gets its own red level so a command tells which one drew it.
Color Mark(int n) { return {n / 16.0f, 0, 0, 1}; }

// Turns the red levels back into numbers in draw order: mark 3 is stored as 3/16 and comes back as
// int(3 + 0.5) = 3. Text and fill commands are skipped. A tint on a box would change its number.
std::vector<int> Marks(const DrawList& list) {
  std::vector<int> out;
  for (const DrawCommand& c : list.commands())
    if (c.kind == DrawKind::Quad) out.push_back(static_cast<int>(c.color.r * 16 + 0.5f));
  return out;
}

struct CanvasDrawTest : UiFixture {
  // Without an argument this draws the fixture's own canvas. Each call builds a new list, so it
  // shows changes made since the last one.
  DrawList Draw(Canvas* c = nullptr) {
    DrawList list;
    (c ? c : canvas)->Draw(list);
    return list;
  }
  Image* Box(int mark, Transform* parent, RectDef def = RectDef::At({0.5f, 0.5f}, {0, 0}, {100, 100})) {
    return ui::CreateImage(world, "Box" + std::to_string(mark), parent, def, Mark(mark));
  }
};

TEST_F(CanvasDrawTest, DrawsInHierarchyOrderSkippingWhatIsOff) {
  Image* panel = Box(1, root());
  Image* a = Box(2, &panel->transform());
  Box(3, &a->transform());
  Image* b = Box(4, &panel->transform());
  EXPECT_EQ(Marks(Draw()), (std::vector<int>{1, 2, 3, 4}));

  // Moving b before a changes the order among siblings, but their parent is still drawn before
  // both.
  b->transform().SetAsFirstSibling();
  EXPECT_EQ(Marks(Draw()), (std::vector<int>{1, 4, 2, 3}));

  a->gameObject().SetActive(false);  // the whole branch goes
  EXPECT_EQ(Marks(Draw()), (std::vector<int>{1, 4}));
  a->gameObject().SetActive(true);

  panel->SetEnabled(false);  // only the image itself goes
  EXPECT_EQ(Marks(Draw()), (std::vector<int>{4, 2, 3}));
}

TEST_F(CanvasDrawTest, ImageCommandCarriesSpriteTintAndFill) {
  Image* image = ui::CreateImage(world, "Gauge", root(), RectDef::At({0, 1}, {0, 0}, {400, 50}),
                                 Color{1, 0.5f, 0.5f, 1}, Sprite{"ui/gauge.svg", {0, 0.5f, 1, 1}});
  image->fillAmount = 0.25f;
  image->SetStateTint({0.5f, 0.5f, 1, 0.5f});
  // Tint and colour multiply per channel: (1, 0.5, 0.5, 1) times (0.5, 0.5, 1, 0.5) gives (0.5,
  // 0.25, 0.5, 0.5). The corners keep the full 400 width; the fill of 0.25 travels separately.
  DrawList list = Draw();
  ASSERT_EQ(list.size(), 1u);
  const DrawCommand& c = list.commands()[0];
  EXPECT_EQ(c.image, "ui/gauge.svg");
  EXPECT_EQ(c.uv, (std::array<float, 4>{0, 0.5f, 1, 1}));
  EXPECT_FLOAT_EQ(c.fill, 0.25f);
  EXPECT_EQ(c.color, (Color{0.5f, 0.25f, 0.5f, 0.5f}));
  EXPECT_FALSE(c.clipped);
  const std::array<glm::vec2, 4> corners = {glm::vec2(0, 0), glm::vec2(400, 0), glm::vec2(400, 50), glm::vec2(0, 50)};
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(c.corners[i].x, corners[i].x, 1e-3f) << i;
    EXPECT_NEAR(c.corners[i].y, corners[i].y, 1e-3f) << i;
  }

  image->fillAmount = 0;
  EXPECT_EQ(Draw().size(), 0u);
  // Filled again, so that the alpha alone accounts for the empty list below.
  image->fillAmount = 1;
  image->color.a = 0;  // invisible: nothing to draw (it still blocks the pointer)
  EXPECT_EQ(Draw().size(), 0u);
}

TEST_F(CanvasDrawTest, PixelPerfectCanvasPutsImageCornersOnWholePixels) {
  SetScreen(1280, 720);  // two thirds of a pixel per unit
  Box(1, root(), RectDef::At({0, 1}, {20, -20}, {100, 100}));
  EXPECT_NEAR(Draw().commands()[0].corners[0].x, 13.333f, 1e-3f);
  canvas->pixelPerfect = true;
  // The edges at 20 and 120 units fall on 13.33 and 80 pixels. Rounding the corners gives 13 and
  // 80, so the box becomes 67 pixels wide instead of 66.67.
  const auto corners = Draw().commands()[0].corners;
  EXPECT_EQ(corners[0], glm::vec2(13, 13));
  EXPECT_EQ(corners[2], glm::vec2(80, 80));
}

TEST_F(CanvasDrawTest, TextIsLaidOutInItsBoxAtTheCanvasScale) {
  SetScreen(960, 540);
  // At half scale the 200x100 holder covers 100x50 pixels around (480, 270), which puts its
  // top-left corner at (430, 245). The label stretches over it, and its font size of 40 becomes
  // 20.
  RectTransform* holder = ui::CreateRect(world, "Holder", root(), RectDef::At({0.5f, 0.5f}, {0, 0}, {200, 100}));
  Text* label = ui::CreateText(world, "Label", holder, RectDef::Stretch(), "残り 3 ウェーブ", 40,
                               Color{1, 1, 0, 1}, TextAlign::LowerRight);
  label->wrap = false;
  DrawList list = Draw();
  ASSERT_EQ(list.size(), 1u);
  const DrawCommand& c = list.commands()[0];
  EXPECT_EQ(c.kind, DrawKind::Text);
  EXPECT_EQ(c.text, "残り 3 ウェーブ");
  EXPECT_FLOAT_EQ(c.fontSize, 20);
  EXPECT_NEAR(c.corners[0].x, 430, 1e-3f);
  EXPECT_NEAR(c.corners[0].y, 245, 1e-3f);
  EXPECT_NEAR(c.size.x, 100, 1e-3f);
  EXPECT_NEAR(c.size.y, 50, 1e-3f);
  EXPECT_EQ(c.align, TextAlign::LowerRight);
  EXPECT_FALSE(c.wrap);
  EXPECT_EQ(c.color, (Color{1, 1, 0, 1}));

  // A punch on the holder scales the text with it.
  holder->SetLocalScale({2, 2, 1});
  EXPECT_FLOAT_EQ(Draw().commands()[0].fontSize, 40);

  // An empty label adds no command at all, as with an unfilled image.
  label->text.clear();
  EXPECT_EQ(Draw().size(), 0u);
}

// A phone's small screen: labels that would be drawn under the readable
// size are drawn at it; larger ones keep their own size.
TEST_F(CanvasDrawTest, TextUnderTheScreensReadableSizeIsDrawnAtIt) {
  SetScreen(960, 540);  // half the reference frame
  Text* small = ui::CreateText(world, "Small", root(), RectDef::At({0.5f, 0.5f}, {0, 0}, {200, 50}), "秒", 24);
  Text* large = ui::CreateText(world, "Large", root(), RectDef::At({0.5f, 0.8f}, {0, 0}, {200, 50}), "人脈", 60);
  ASSERT_TRUE(small && large);
  struct Case {
    float minText;
    float small, large;
  };
  // At half scale the labels come to 12 and 30 pixels. A minimum of 22 lifts the first though its
  // nominal size is 24, so the limit applies after scaling; a minimum of 40 lifts both.
  for (const Case& c : {Case{0, 12, 30}, Case{22, 22, 30}, Case{40, 40, 40}}) {
    SCOPED_TRACE(c.minText);
    engine.Service<Screen>().minTextPixels = c.minText;
    DrawList list = Draw();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_FLOAT_EQ(list.commands()[0].fontSize, c.small);
    EXPECT_FLOAT_EQ(list.commands()[1].fontSize, c.large);
  }
}

TEST_F(CanvasDrawTest, MasksClipTheirChildrenAndNestByIntersection) {
  // A 400x400 window in the middle of the screen: 760..1160 x 340..740.
  Image* window = Box(1, root(), RectDef::At({0.5f, 0.5f}, {0, 0}, {400, 400}));
  window->gameObject().AddComponent<Mask>();
  // Covers 660..1260 x 290..490, so the window cuts it on the left, right and top. Its command
  // carries the window's rectangle as the clip, not the part left over.
  Box(2, &window->transform(), RectDef::At({0.5f, 0.5f}, {0, 150}, {600, 200}));  // sticks out
  Box(3, &window->transform(), RectDef::At({0.5f, 0.5f}, {0, 1000}, {100, 100}));  // far outside: culled
  Image* inner = Box(4, &window->transform(), RectDef{{0, 0}, {0, 0}, {0.5f, 0.5f}, {0, 0}, {100, 100}});
  inner->gameObject().AddComponent<Mask>();
  // Covers 670..770 x 690..790. A strip 10 pixels wide remains inside both masks, enough to keep
  // it from being culled.
  Box(5, &inner->transform(), RectDef::At({0.5f, 0.5f}, {-40, 0}, {100, 100}));

  DrawList list = Draw();
  ASSERT_EQ(Marks(list), (std::vector<int>{1, 2, 4, 5}));
  const auto& c = list.commands();
  EXPECT_FALSE(c[0].clipped);  // the mask's own graphic is not cut by itself
  EXPECT_TRUE(c[1].clipped);
  EXPECT_EQ(c[1].clip, (Rect{760, 340, 400, 400}));
  // The inner mask is centred on the window's bottom-left corner, so only a
  // quarter of it is inside.
  EXPECT_EQ(c[2].clip, (Rect{760, 340, 400, 400}));
  // The inner mask spans 710..810 x 690..790 and the window ends at x 760 and y 740, which leaves
  // 760..810 x 690..740.
  EXPECT_EQ(c[3].clip, (Rect{760, 690, 50, 50}));

  // Hiding the graphic drops box 1 but not the clipping: box 3 is still culled.
  window->gameObject().GetComponent<Mask>()->showMaskGraphic = false;
  EXPECT_EQ(Marks(Draw()), (std::vector<int>{2, 4, 5}));
  // With the mask off, its graphic shows again even though showMaskGraphic is still false. Box 3
  // returns too, although it lies above the screen's top edge, so it was the mask that culled it.
  window->gameObject().GetComponent<Mask>()->SetEnabled(false);
  EXPECT_EQ(Marks(Draw()), (std::vector<int>{1, 2, 3, 4, 5}));
}

TEST_F(CanvasDrawTest, RenderSystemDrawsCameraCanvasesInTheirViewportAndOverlaysOnTop) {
  SetScreen(2400, 1080);
  auto* camera = world.Create("Camera")->AddComponent<Camera>();
  // On a 2400 pixel wide screen this viewport starts at 240 and is 1920 wide, the clip expected
  // below.
  camera->rect = {0.1f, 0, 0.8f, 1};
  Canvas* inCamera = ui::CreateCanvas(world, "Battle");
  inCamera->renderMode = CanvasRenderMode::ScreenSpaceCamera;
  inCamera->worldCamera = camera;
  inCamera->sortingOrder = 50;  // high, but still below every overlay
  Box(1, &inCamera->transform(), RectDef::Stretch());
  Canvas* top = ui::CreateCanvas(world, "Top", 5);
  Box(3, &top->transform());
  Canvas* low = ui::CreateCanvas(world, "Low", -1);  // made later, drawn first
  Box(2, &low->transform());

  const DrawList& list = engine.Service<RenderSystem>().Build();
  // Guards the direct reads of commands 0 and 1: one fill and three boxes are the least that must
  // be there.
  ASSERT_GE(list.size(), 4u);
  EXPECT_EQ(list.commands()[0].kind, DrawKind::Fill);  // the camera's clear
  EXPECT_EQ(Marks(list), (std::vector<int>{1, 2, 3}));
  const DrawCommand& battle = list.commands()[1];
  EXPECT_TRUE(battle.clipped);
  EXPECT_EQ(battle.clip, (Rect{240, 0, 1920, 1080}));

  camera->SetEnabled(false);  // a camera that does not draw takes its canvases along
  EXPECT_EQ(Marks(engine.Service<RenderSystem>().Build()), (std::vector<int>{2, 3}));
}

TEST_F(CanvasDrawTest, CanvasInsideACanvasIsDrawnOnceAsPartOfTheOuter) {
  Box(1, root());
  // The order of 100 must have no effect here. Sorted as a canvas of its own it would come after
  // box 3, and drawn both ways box 2 would appear twice.
  Canvas* nested = ui::CreateCanvas(world, "Nested", 100, root());
  Box(2, &nested->transform());
  Box(3, root());
  EXPECT_FALSE(nested->isRootCanvas());
  EXPECT_EQ(Marks(engine.Service<RenderSystem>().Build()), (std::vector<int>{1, 2, 3}));
}

}  // namespace
}  // namespace mamori

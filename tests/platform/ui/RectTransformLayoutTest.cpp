/*
 * Checks how canvas scale, anchors, pivots, offsets and parents turn into rectangles on the
 * screen, and how screen points map back. Rectangles are defined in canvas units with y upwards,
 * and screenBounds gives pixels from the top-left with y downwards, so expected y values are
 * flipped and scaled. Tests that read screen results call canvas->Refresh() first, after the
 * screen, camera or rectangles have changed. Local and anchored positions are read straight after
 * a setter, with no refresh between.
 */
#include <cmath>
#include <optional>
#include <string>

#include "platform/render/Camera.h"
#include "tests/platform/ui/UiTestKit.h"

namespace mamori {
namespace {

using testing::UiFixture;

void ExpectRectNear(const Rect& got, const Rect& want, const std::string& label) {
  constexpr float kTol = 0.01f;
  EXPECT_NEAR(got.x, want.x, kTol) << label;
  EXPECT_NEAR(got.y, want.y, kTol) << label;
  EXPECT_NEAR(got.w, want.w, kTol) << label;
  EXPECT_NEAR(got.h, want.h, kTol) << label;
}

TEST(CanvasScaleTest, BlendsWidthAndHeightInLogSpace) {
  struct Case {
    glm::vec2 viewport;
    float match;
    float scale;
  };
  // The scale is the width ratio to the power (1 - match) times the height ratio to the power
  // match. For 2340x1080 the ratios are 1.21875 and 1, so match 0.5 gives sqrt(1.21875), about
  // 1.104. Without the clamp, match 2 on 1440x1080 would give 1 / 0.75 instead of 1.
  const float s = 2340.0f / 1920.0f;
  const Case cases[] = {
      {{1920, 1080}, 0.0f, 1.0f},      {{1920, 1080}, 1.0f, 1.0f},         {{3840, 2160}, 0.5f, 2.0f},
      {{1280, 720}, 0.0f, 2.0f / 3},   {{1280, 720}, 1.0f, 2.0f / 3},      {{2340, 1080}, 0.0f, s},
      {{2340, 1080}, 1.0f, 1.0f},      {{2340, 1080}, 0.5f, std::sqrt(s)}, {{1440, 1080}, 0.0f, 0.75f},
      {{1440, 1080}, 1.0f, 1.0f},      {{1440, 1080}, 2.0f, 1.0f},  // match is clamped
  };
  for (const Case& c : cases)
    EXPECT_NEAR(Canvas::ScaleFor(c.viewport, {1920, 1080}, c.match), c.scale, 1e-5f)
        << c.viewport.x << "x" << c.viewport.y << " match " << c.match;
}

struct LayoutCase {
  const char* name;
  glm::ivec2 screen;
  std::optional<RectDef> parent;  // between the canvas and the box
  RectDef box;
  Rect expected;  // screen pixels, top-left and size
};

struct LayoutTest : UiFixture {};

TEST_F(LayoutTest, AnchoredRectanglesLandOnTheScreenUnderScaling) {
  // The fixture's canvas blends both ratios equally: 1440 / 1920 is 0.75 and 1080 / 1080 is 1, so
  // one unit is about 0.866 pixels.
  const float k = std::sqrt(0.75f);  // 4:3 screen, half width and half height
  // RectDef lists anchor min, anchor max, pivot, anchored position and size delta; At uses its
  // anchor as the pivot too. In the bottom strip case the scale is 0.5 and the strip's top is 10 +
  // 100 units above the bottom edge, so y is 540 - 55 = 485. In the grown box case the anchors
  // give 480..1440 across, and the 40 extra units split evenly around the pivot, giving 460..1460.
  const LayoutCase cases[] = {
      {"centred box, reference screen", {1920, 1080}, {}, RectDef::At({0.5f, 0.5f}, {0, 0}, {200, 100}),
       {860, 490, 200, 100}},
      {"centred box, double screen", {3840, 2160}, {}, RectDef::At({0.5f, 0.5f}, {0, 0}, {200, 100}),
       {1720, 980, 400, 200}},
      {"top-left corner, 720p", {1280, 720}, {}, RectDef::At({0, 1}, {20, -10}, {300, 60}),
       {20 * 2 / 3.0f, 10 * 2 / 3.0f, 200, 40}},
      {"stretched with a 20 inset", {1920, 1080}, {}, RectDef::Stretch(20), {20, 20, 1880, 1040}},
      {"bottom strip, half-size screen", {960, 540}, {},
       RectDef{{0, 0}, {1, 0}, {0.5f, 0}, {0, 10}, {0, 100}}, {0, 540 - 110 * 0.5f, 960, 50}},
      {"top-right corner, 4:3 screen", {1440, 1080}, {}, RectDef::At({1, 1}, {-10, -10}, {100, 50}),
       {1440 - 110 * k, 10 * k, 100 * k, 50 * k}},
      {"bottom-left pivot at the centre", {1920, 1080}, {},
       RectDef{{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {200, 100}}, {1060, 390, 200, 100}},
      {"middle half, right pivot, moved", {1920, 1080}, {},
       RectDef{{0.25f, 0.25f}, {0.75f, 0.75f}, {1, 0.5f}, {10, 0}, {0, 0}}, {490, 270, 960, 540}},
      {"stretched box grown past its anchors", {1920, 1080}, {},
       RectDef{{0.25f, 0.25f}, {0.75f, 0.75f}, {0.5f, 0.5f}, {0, 0}, {40, 20}}, {460, 260, 1000, 560}},
      {"corner of an inset parent", {1920, 1080}, RectDef::Stretch(100), RectDef::At({1, 0}, {-10, 10}, {50, 50}),
       {1760, 920, 50, 50}},
      {"corner of an inset parent, double screen", {3840, 2160}, RectDef::Stretch(100),
       RectDef::At({1, 0}, {-10, 10}, {50, 50}), {3520, 1840, 100, 100}},
      {"stretch inside a point-anchored parent", {1920, 1080}, RectDef::At({0, 0}, {0, 0}, {400, 200}),
       RectDef{{0, 0}, {0.5f, 1}, {0, 0}, {0, 0}, {0, -20}}, {0, 900, 200, 180}},
  };
  for (const LayoutCase& c : cases) {
    SetScreen(c.screen.x, c.screen.y);
    Transform* parent = root();
    if (c.parent) parent = ui::CreateRect(world, "Parent", root(), *c.parent);
    RectTransform* box = ui::CreateRect(world, "Box", parent, c.box);
    canvas->Refresh();
    ExpectRectNear(box->screenBounds(), c.expected, c.name);
    // Destroying the parent takes the box with it. Without a parent, the variable still points at
    // the root, which later cases need, so the box itself is destroyed.
    world.DestroyImmediate(c.parent ? &parent->gameObject() : &box->gameObject());
  }
}

TEST_F(LayoutTest, ResizingTheScreenLaysOutAnchoredChildrenAgain) {
  RectTransform* corner = ui::CreateRect(world, "Corner", root(), RectDef::At({1, 1}, {-10, -10}, {100, 100}));
  canvas->Refresh();
  ExpectRectNear(corner->screenBounds(), {1810, 10, 100, 100}, "1920x1080");
  SetScreen(2400, 1080);  // wider than 16:9: canvas gets wider than the reference
  canvas->Refresh();
  // The scale is sqrt(2400 / 1920), about 1.118. The corner box keeps its 10 unit margin, so its
  // left edge is 110 units from the right of the screen, near x = 2277.
  const float s = Canvas::ScaleFor({2400, 1080}, {1920, 1080}, 0.5f);
  ExpectRectNear(corner->screenBounds(), {2400 - 110 * s, 10 * s, 100 * s, 100 * s}, "2400x1080");
}

TEST_F(LayoutTest, CameraCanvasFillsTheCameraViewport) {
  SetScreen(2400, 1080);
  GameObject* camObject = world.Create("Camera");
  auto* camera = camObject->AddComponent<Camera>();
  camera->rect = {0.1f, 0, 0.8f, 1};  // a 16:9 frame with bars at the sides
  canvas->renderMode = CanvasRenderMode::ScreenSpaceCamera;
  canvas->worldCamera = camera;
  RectTransform* full = ui::CreateRect(world, "Full", root(), RectDef::Stretch());
  RectTransform* box = ui::CreateRect(world, "Box", root(), RectDef::At({0, 0}, {0, 0}, {100, 100}));
  canvas->Refresh();
  // The scale comes from the 1920x1080 viewport; the whole 2400 pixel screen would have given
  // about 1.118.
  EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1.0f);
  ExpectRectNear(full->screenBounds(), {240, 0, 1920, 1080}, "stretched");
  ExpectRectNear(box->screenBounds(), {240, 980, 100, 100}, "bottom-left");

  // Without its camera the canvas covers the screen, as an overlay.
  world.DestroyImmediate(camObject);
  // renderMode is still ScreenSpaceCamera here, so the fallback has to follow from the camera
  // being gone.
  canvas->Refresh();
  EXPECT_EQ(canvas->renderCamera(), nullptr);
  ExpectRectNear(full->screenBounds(), {0, 0, 2400, 1080}, "after the camera is gone");
}

TEST_F(LayoutTest, LocalPositionAndAnchoredPositionFollowEachOther) {
  RectTransform* parent = ui::CreateRect(world, "Parent", root(), RectDef::At({0.5f, 0.5f}, {0, 0}, {400, 200}));
  RectTransform* box = ui::CreateRect(world, "Box", parent, RectDef::At({1, 1}, {-10, -20}, {50, 50}));
  // Anchored at the parent's top-right corner, which is (200, 100) from its pivot.
  EXPECT_EQ(box->localPosition(), glm::vec3(190, 80, 0));

  // A tween (or anyone) moving the local position moves the anchored one.
  box->SetLocalPosition({0, 0, 0});
  // The anchor is (200, 100) from the parent's pivot, so a box sitting on that pivot is (-200,
  // -100) from its anchor.
  EXPECT_EQ(box->anchoredPosition(), glm::vec2(-200, -100));
  box->SetAnchoredPosition({-10, -20});

  // Growing the parent keeps the box at its corner.
  parent->SetSizeDelta({600, 300});
  // Half of the new size is (300, 150); adding the anchored (-10, -20) gives (290, 130).
  EXPECT_EQ(box->localPosition(), glm::vec3(290, 130, 0));
  EXPECT_EQ(box->anchoredPosition(), glm::vec2(-10, -20));

  // Moving the pivot of the parent moves where its children are measured from.
  parent->SetPivot({0, 0});
  // From the bottom-left pivot the anchored corner is the full (600, 300) away, hence (590, 280).
  EXPECT_EQ(box->localPosition(), glm::vec3(590, 280, 0));
}

TEST_F(LayoutTest, ReparentingKeepsTheScreenPlaceOrTheAnchoredPositionAsAsked) {
  RectTransform* left = ui::CreateRect(world, "Left", root(), RectDef::At({0, 0.5f}, {0, 0}, {400, 400}));
  RectTransform* right = ui::CreateRect(world, "Right", root(), RectDef::At({1, 0.5f}, {0, 0}, {400, 400}));
  RectTransform* box = ui::CreateRect(world, "Box", left, RectDef::At({0.5f, 0.5f}, {0, 0}, {50, 50}));
  canvas->Refresh();
  glm::vec3 before = box->position();
  EXPECT_NEAR(before.x, 200, 1e-3f);
  // With true the box stays where it is, at x = 200, and its anchored position is worked out anew.
  // The right parent spans 1520..1920, so its centre is 1720.
  box->SetParent(right, true);
  EXPECT_NEAR(glm::length(box->position() - before), 0, 1e-3f);
  EXPECT_NEAR(box->anchoredPosition().x, 200 - 1720, 1e-3f);  // measured from the new parent's centre

  box->SetParent(left, false);
  box->SetAnchoredPosition({0, 0});
  // With false the anchored position is kept and the box jumps to the new parent's centre. It was
  // set to zero just before because the first move had left it at -1520.
  box->SetParent(right, false);
  EXPECT_EQ(box->anchoredPosition(), glm::vec2(0, 0));
  EXPECT_NEAR(box->position().x, 1720, 1e-3f);
}

TEST_F(LayoutTest, OffsetsAndSizeWithCurrentAnchorsEditTheRectangle) {
  RectTransform* bar = ui::CreateRect(world, "Bar", root(), RectDef::Stretch());
  // Offsets run from the anchors to the lower-left and upper-right corners. The top offset of -40
  // becomes screen y = 40, and the height is 1080 - 20 - 40 = 1020.
  bar->SetOffsetMin({10, 20});
  bar->SetOffsetMax({-30, -40});
  canvas->Refresh();
  ExpectRectNear(bar->screenBounds(), {10, 40, 1880, 1020}, "offsets");
  EXPECT_EQ(bar->offsetMin(), glm::vec2(10, 20));
  EXPECT_EQ(bar->offsetMax(), glm::vec2(-30, -40));

  RectTransform* gauge = ui::CreateRect(world, "Gauge", root(), {{0, 0}, {0.5f, 0}, {0, 0}, {0, 0}, {0, 30}});
  gauge->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 300);
  EXPECT_FLOAT_EQ(gauge->size().x, 300);
  // The anchors already span half of 1920, so a width of 300 needs a negative size delta of -660.
  EXPECT_FLOAT_EQ(gauge->sizeDelta().x, 300 - 960);
}

TEST_F(LayoutTest, RotatedAndScaledRectanglesMapScreenPointsBothWays) {
  RectTransform* box = ui::CreateRect(world, "Box", root(), RectDef::At({0.5f, 0.5f}, {0, 0}, {200, 100}));
  box->SetLocalEulerAngles({0, 0, 30});
  box->SetLocalScale({1.5f, 0.5f, 1});
  canvas->Refresh();
  auto corners = box->screenCorners();
  Rect r = box->rect();
  // Same order as screenCorners: top-left, top-right, bottom-right, bottom-left. Local y points
  // up, so yMax is the top edge.
  const glm::vec2 localCorners[4] = {{r.x, r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.y}, {r.x, r.y}};
  for (int i = 0; i < 4; ++i) {
    glm::vec2 back;
    ASSERT_TRUE(box->ScreenPointToLocal(corners[i], back));
    EXPECT_NEAR(back.x, localCorners[i].x, 1e-2f) << i;
    EXPECT_NEAR(back.y, localCorners[i].y, 1e-2f) << i;
  }
  // Positive rotation turns anticlockwise as seen on screen: the top-right
  // corner rises above the top-left one.
  EXPECT_LT(corners[1].y, corners[0].y);
  EXPECT_TRUE(box->ContainsScreenPoint({960, 540}));
  // The screen box's corner lies outside the turned rectangle.
  Rect bounds = box->screenBounds();
  EXPECT_FALSE(box->ContainsScreenPoint({bounds.x + 1, bounds.y + 1}));

  // Zero width scale flattens the rectangle to a line, so no screen point can be mapped back and
  // both calls must report false.
  box->SetLocalScale({0, 1, 1});
  glm::vec2 ignored;
  EXPECT_FALSE(box->ScreenPointToLocal({960, 540}, ignored));
  EXPECT_FALSE(box->ContainsScreenPoint({960, 540}));
}

}  // namespace
}  // namespace mamori

/*
 * Checks how a skeleton character behaves as a canvas graphic: where its quads land, its draw
 * order and tint, clipping, taps and restarting. The fixture puts the character under the canvas
 * root or a given parent, and the drawing tests turn one canvas draw into a list of commands to
 * compare with worked positions. Those tests run no frame, while the restart test needs frames so
 * that the animation clock moves.
 */
#include "platform/ui/SkeletonGraphic.h"

#include <vector>

#include "platform/ui/Image.h"
#include "platform/ui/Mask.h"
#include "tests/platform/render/SkeletonFixture.h"
#include "tests/platform/ui/UiTestKit.h"

namespace mamori {
namespace {

using testing::UiFixture;

struct SkeletonGraphicTest : UiFixture {
  std::shared_ptr<const SkeletonData> data = test::FixtureSkeleton();

  // The canvas is 1920x1080 at scale 1: under the root, the rectangle's pivot
  // lands on (1060, 540).
  SkeletonGraphic* MakeCharacter(Transform* parent = nullptr, glm::vec2 position = {100, 0}) {
    // The anchor is the parent's centre, so under the root x is 960 + 100 = 1060 and y stays 540.
    RectTransform* rt = ui::CreateRect(world, "chara", parent ? parent : root(),
                                       RectDef::At({0.5f, 0.5f}, position, {300, 400}));
    auto* g = rt->gameObject().AddComponent<SkeletonGraphic>();
    g->SetData(data);
    return g;
  }
  std::vector<DrawCommand> Quads() {
    DrawList list;
    canvas->Draw(list);
    // The commands are copied out because the list dies with this call.
    std::vector<DrawCommand> out(list.commands().begin(), list.commands().end());
    return out;
  }
};

void ExpectCorner(glm::vec2 got, glm::vec2 want, const std::string& what) {
  EXPECT_NEAR(got.x, want.x, 1e-3f) << what;
  EXPECT_NEAR(got.y, want.y, 1e-3f) << what;
}

TEST_F(SkeletonGraphicTest, DrawsFromItsPivotWithTheRectanglesScaleAndFlip) {
  SkeletonGraphic* g = MakeCharacter();
  struct Case {
    const char* what;
    bool flip;
    glm::vec3 scale;
    glm::vec2 bodyTopLeft, bodyBottomRight;
  };
  // The body reaches 10 either side of the pivot and 10 above it. Scaled by (0.5, 2), that is 5
  // either side and 20 above: 1055 to 1065 and 520 to 540.
  const Case cases[] = {
      {"as authored", false, {1, 1, 1}, {1050, 530}, {1070, 540}},
      {"flipped", true, {1, 1, 1}, {1070, 530}, {1050, 540}},
      {"mirrored by scale, as the story flips", false, {-1, 1, 1}, {1070, 530}, {1050, 540}},
      {"both: they cancel", true, {-1, 1, 1}, {1050, 530}, {1070, 540}},
      {"scaled", false, {0.5f, 2, 1}, {1055, 520}, {1065, 540}},
  };
  for (const Case& c : cases) {
    g->flipX = c.flip;
    g->transform().SetLocalScale(c.scale);
    const auto quads = Quads();
    ASSERT_EQ(quads.size(), 3u) << c.what;
    // Corner 0 stays the body's own top-left, so a flip moves it to the right-hand side, x 1070.
    ExpectCorner(quads[0].corners[0], c.bodyTopLeft, std::string(c.what) + ", top-left");
    ExpectCorner(quads[0].corners[2], c.bodyBottomRight, std::string(c.what) + ", bottom-right");
  }
}

TEST_F(SkeletonGraphicTest, KeepsItsPlaceInTheCanvasOrderAndTakesTheGraphicsTint) {
  ui::CreateImage(world, "back", root(), RectDef::Stretch(), Color{0, 0, 1, 1});
  SkeletonGraphic* g = MakeCharacter();
  ui::CreateImage(world, "front", root(), RectDef::At({0, 0}, {0, 0}, {10, 10}), Color{0, 1, 0, 1});
  // The shadow copy of a picture: black at half opacity over every slot's colour.
  g->color = {0, 0, 0, 0.5f};
  const auto quads = Quads();
  // One quad for the back image, three for the slots and one for the front image, in creation
  // order.
  ASSERT_EQ(quads.size(), 5u);
  EXPECT_EQ(quads[0].color, (Color{0, 0, 1, 1}));
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(quads[i].color, (Color{0, 0, 0, 0.5f})) << "slot " << i - 1;
  EXPECT_EQ(quads[4].color, (Color{0, 1, 0, 1}));
  EXPECT_EQ(quads[2].image, "backend/halves.svg");
}

TEST_F(SkeletonGraphicTest, IsClippedByAMaskAndLetsTapsThrough) {
  RectTransform* window = ui::CreateRect(world, "window", root(), RectDef::At({0.5f, 0.5f}, {100, 0}, {10, 10}));
  window->gameObject().AddComponent<Mask>();
  MakeCharacter(window, {0, 0});
  const auto quads = Quads();
  ASSERT_EQ(quads.size(), 3u);
  for (const DrawCommand& c : quads) {
    EXPECT_TRUE(c.clipped);
    // The window is 10x10 centred on (1060, 540), so its clip starts 5 left of and 5 above that
    // point.
    EXPECT_EQ(c.clip, (Rect{1055, 535, 10, 10}));
  }
  // This point lies on the body, which spans y 530 to 540, so the null result is not a miss.
  EXPECT_EQ(canvas->Raycast({1060, 535}), nullptr) << "a character never takes the page's taps";
}

TEST_F(SkeletonGraphicTest, TheStorysThreeStepsSetSkinAnimationAndStartOver) {
  SkeletonGraphic* g = MakeCharacter();
  g->initialSkinName = "happy";
  g->startingAnimation = "wave";
  ASSERT_EQ(g->Initialize(), "");
  Frame();
  for (int i = 0; i < 30; ++i) Frame();
  // Thirty frames of 1/60 s make 0.5 s, which leaves some slack above 0.4.
  EXPECT_GT(g->state()->time(), 0.4);
  EXPECT_EQ(g->state()->skinName(), "happy");

  // Both names left as they are: the same skin and animation, from the start.
  ASSERT_EQ(g->Initialize(), "");
  // No frame runs in between, so Initialize itself must have reset the time.
  EXPECT_EQ(g->state()->time(), 0);
  EXPECT_EQ(g->state()->animationName(), "wave");
  EXPECT_EQ(g->state()->skinName(), "happy");
}

TEST_F(SkeletonGraphicTest, AnUnknownAnimationIsLoggedNamingTheGraphicAndItsObject) {
  SkeletonGraphic* g = MakeCharacter();
  g->startingAnimation = "dance";
  const std::string error = g->Initialize();
  EXPECT_NE(error.find("unknown animation \"dance\""), std::string::npos) << error;
  EXPECT_TRUE(engine.log().Contains(LogLevel::Warning, "SkeletonGraphic on \"chara\": " + error));
  EXPECT_EQ(g->state()->animation(), nullptr) << "the setup pose instead";
}

}  // namespace
}  // namespace mamori

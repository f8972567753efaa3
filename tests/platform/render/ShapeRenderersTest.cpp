/*
 * Checks how boxes, ground polygons, lines and world-space text become draw commands. A test
 * places components in the fixture's world, has the render system build a command list and
 * compares colours, corners and order with values worked out by hand. Those values rest on the
 * fixture's view from straight above: the world origin lands on pixel (960, 540), one world unit
 * is 108 pixels, and a greater z is further up the screen, so a smaller y. One test tilts the
 * camera away from that view and checks face colours instead of positions.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RenderFixture.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/TextMesh.h"

namespace mamori {
namespace {

// Compares pixel positions to within a thousandth, which leaves room for float rounding. The
// optional text tells which case of a loop failed.
void ExpectAt(glm::vec2 actual, glm::vec2 expected, const std::string& what = "") {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
}

struct ShapeTest : RenderFixture {
  // Builds the command list anew at each call, so a test can change a component and call again to
  // see the effect. The commands are copied out, which keeps an earlier result usable after the
  // next build.
  std::vector<DrawCommand> Drawn() {
    const auto& all = rs.Build().commands();
    return {all.begin() + 1, all.end()};  // without the camera's clear
  }
};

// From straight above, the box's height of 2 and its raised centre leave no trace, so a single 1 x
// 1 face is expected.
TEST_F(ShapeTest, ABoxSeenFromAboveIsItsTopFace) {
  GameObject* rock = engine.world().Create("rock");
  rock->transform().SetLocalPosition({1, 0, 0});
  auto* box = rock->AddComponent<MeshRenderer>();
  box->size = {1, 2, 1};
  box->center = {0, 1, 0};
  box->color = Color::Hex(0x808080);
  auto drawn = Drawn();
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_EQ(drawn[0].color, Color::Hex(0x808080));
  // The order of the corners is left open: their bounding box is compared instead.
  glm::vec2 lo = drawn[0].corners[0], hi = drawn[0].corners[0];
  for (glm::vec2 c : drawn[0].corners) {
    lo = glm::min(lo, c);
    hi = glm::max(hi, c);
  }
  // x = 1 is pixel 960 + 108 = 1068, and half of the one-unit face is 54 pixels to either side.
  ExpectAt(lo, {1068 - 54, 540 - 54});
  ExpectAt(hi, {1068 + 54, 540 + 54});
}

TEST_F(ShapeTest, ATiltedCameraAlsoSeesTheShadedSidesTurnedToIt) {
  camera->transform().SetLocalEulerAngles({60, 30, 0});
  // Backing off ten units against the view direction keeps the origin, and so the box, in the
  // centre of the view. The rotation has to be set first, because forward() depends on it.
  camera->transform().SetLocalPosition(glm::vec3(0, 0, 0) - camera->transform().forward() * 10.0f);
  GameObject* rock = engine.world().Create("rock");
  auto* box = rock->AddComponent<MeshRenderer>();
  box->color = Color::Hex(0xFFFFFF);
  auto drawn = Drawn();
  ASSERT_EQ(drawn.size(), 3u) << "top, one side facing along x, one along z";
  int top = 0, sides = 0;
  // The top keeps the box's own white. A side is recognised by being darker yet still opaque, with
  // red equal to green.
  for (const DrawCommand& c : drawn) {
    if (c.color == Color::White()) ++top;
    if (c.color.r < 1 && c.color.r == c.color.g && c.color.a == 1) ++sides;
  }
  EXPECT_EQ(top, 1);
  EXPECT_EQ(sides, 2);
}

TEST_F(ShapeTest, AGroundPolygonLiesUnderSpritesLowerDown) {
  // At z = 4 the hero is further up the screen than the ground, so sorting by place alone would
  // paint the ground over it.
  MakeSprite("hero", {0, 0, 4});
  GameObject* ground = engine.world().Create("walkable");
  ground->transform().SetLocalPosition({0, 0, -2});
  auto* mesh = ground->AddComponent<MeshRenderer>();
  mesh->shape = MeshShape::Polygon;
  // An L-shaped outline with an inward corner at (1, 1). Cutting six corners into triangles gives
  // 6 - 2 = 4 pieces, and the sprite makes the fifth command.
  mesh->SetPolygon({{0, 0}, {4, 0}, {4, 1}, {1, 1}, {1, 3}, {0, 3}});
  auto drawn = Drawn();
  ASSERT_EQ(drawn.size(), 5u);
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(drawn[i].image.empty()) << i;
  EXPECT_EQ(drawn[4].image, "hero");
  // The walkway's first corner sits at the object's position: (0, 0, -2).
  bool found = false;
  // z = -2 is 216 pixels below the centre, 540 + 216 = 756. Which piece holds that corner is left
  // open, so the four of them are searched.
  for (int i = 0; i < 4; ++i)
    for (glm::vec2 c : drawn[i].corners) found |= glm::distance(c, glm::vec2(960, 756)) < 1e-3f;
  EXPECT_TRUE(found);
}

TEST_F(ShapeTest, MeshesOutsideTheViewportAreCulled) {
  GameObject* far = engine.world().Create("far");
  // 30 units are 3240 pixels to the right of the centre, well past the edge of the screen.
  far->transform().SetLocalPosition({30, 0, 0});
  far->AddComponent<MeshRenderer>();
  EXPECT_TRUE(Drawn().empty());
}

TEST_F(ShapeTest, LineWidthIsInWorldUnitsOrPixels) {
  GameObject* go = engine.world().Create("razer");
  auto* line = go->AddComponent<LineRenderer>();
  line->color = Color::Hex(0xFF0000);
  line->SetPosition(0, {0, 0, 0});
  line->SetPosition(1, {2, 0, 1});
  // In world units the width scales with the view: 0.25 * 108 = 27 pixels.
  line->width = 0.25f;
  auto drawn = Drawn();
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_EQ(drawn[0].kind, DrawKind::Line);
  ASSERT_EQ(drawn[0].points.size(), 2u);
  ExpectAt(drawn[0].points[0], {960, 540});
  ExpectAt(drawn[0].points[1], {1176, 432});
  EXPECT_FLOAT_EQ(drawn[0].width, 27);
  EXPECT_EQ(drawn[0].color, Color::Hex(0xFF0000));

  // In pixels the same field is passed on unscaled, so 3 stays 3.
  line->widthInPixels = true;
  line->width = 3;
  EXPECT_FLOAT_EQ(Drawn()[0].width, 3);
  // Setting the position just past the last one lengthens the line; the points before it stay as
  // they were.
  line->SetPosition(2, {-1, 0, -2});  // a strip of three goes through all of them
  drawn = Drawn();
  ASSERT_EQ(drawn[0].points.size(), 3u);
  ExpectAt(drawn[0].points[1], {1176, 432});
  ExpectAt(drawn[0].points[2], {852, 756});
  line->points.resize(1);
  EXPECT_TRUE(Drawn().empty()) << "one point is no line";
}

TEST_F(ShapeTest, ATrackIsDrawnJustUnderItsLineInItsOwnColourAndWidthOnlyWhenItHasAColour) {
  GameObject* go = engine.world().Create("gauge");
  auto* line = go->AddComponent<LineRenderer>();
  line->color = Color::Hex(0x00FF00);
  line->width = 0.1f;
  line->points = {{0, 0, 0}, {1, 0, 0}};
  // The track has two end points of its own and need not follow the line, here running to (2, 0,
  // 1) while the line stops at (1, 0, 0).
  line->track = {glm::vec3{0, 0, 0}, glm::vec3{2, 0, 1}};
  line->trackWidth = 0.25f;
  EXPECT_EQ(Drawn().size(), 1u) << "no track colour, no track";

  line->trackColor = Color{0, 0, 0, 0.8f};
  auto drawn = Drawn();
  ASSERT_EQ(drawn.size(), 2u);
  // The track comes first in the list, so the line is painted over it.
  EXPECT_EQ(drawn[0].color, (Color{0, 0, 0, 0.8f}));
  EXPECT_FLOAT_EQ(drawn[0].width, 27);
  ASSERT_EQ(drawn[0].points.size(), 2u);
  ExpectAt(drawn[0].points[0], {960, 540});
  ExpectAt(drawn[0].points[1], {1176, 432});
  EXPECT_EQ(drawn[1].color, Color::Hex(0x00FF00));

  // A track in view keeps a line that has shrunk out of it drawn.
  line->points = {{-30, 0, 0}, {-29, 0, 0}};
  // The line now lies about 3200 pixels left of the centre, but culling has to take line and track
  // together, so both commands remain.
  EXPECT_EQ(Drawn().size(), 2u);
}

TEST_F(ShapeTest, AGaugeOnAChildDrawsOverItsEnemyAndUnderTheOneInFront) {
  SpriteRenderer* enemy = MakeSprite("enemy", {0, 0, 0});
  GameObject* gaugeGo = engine.world().Create("HPGuage", &enemy->transform());
  auto* gauge = gaugeGo->AddComponent<LineRenderer>();
  // These points reach z = 0.5, further up the screen than "behind" at 0.3. Sorted by its points
  // the gauge would be painted first; the expected order needs it sorted by its place on the
  // enemy.
  gauge->points = {{-0.5f, 0.5f, 0.5f}, {0.5f, 0.5f, 0.5f}};  // above the enemy's head on screen
  MakeSprite("front", {0.2f, 0, -0.3f});
  MakeSprite("behind", {0, 0, 0.3f});
  std::vector<std::string> order;
  for (const DrawCommand& c : Drawn()) order.push_back(c.kind == DrawKind::Line ? "gauge" : c.image);
  EXPECT_EQ(order, (std::vector<std::string>{"behind", "enemy", "gauge", "front"}));
}

TEST_F(ShapeTest, TextMeshBoxPutsItsAnchorOnTheObject) {
  GameObject* go = engine.world().Create("damage");
  go->transform().SetLocalPosition({1, 0, 1});  // (1068, 432)
  auto* tm = go->AddComponent<TextMesh>();
  tm->text = "ダメージ";  // four code points, twelve bytes
  // Font size is in world units as well: 0.5 * 108 = 54 pixels.
  tm->fontSize = 0.5f;
  tm->color = Color::Hex(0xFFCC00);
  struct Case {
    TextAlign anchor;
    glm::vec2 boxMin;
  };
  // The box is 4 em wide and 1.25 em high at 54 pixels an em.
  const Case cases[] = {
      {TextAlign::UpperLeft, {1068, 432}},
      {TextAlign::MiddleCenter, {1068 - 108, 432 - 33.75f}},
      {TextAlign::LowerRight, {1068 - 216, 432 - 67.5f}},
  };
  // The box's top-left corner is the object's pixel less the anchor's offset within the box:
  // nothing for the upper left, half of 216 x 67.5 for the centre, the full size for the lower
  // right.
  for (const Case& c : cases) {
    tm->anchor = c.anchor;
    auto drawn = Drawn();
    ASSERT_EQ(drawn.size(), 1u);
    const DrawCommand& t = drawn[0];
    EXPECT_EQ(t.kind, DrawKind::Text);
    EXPECT_EQ(t.text, "ダメージ");
    EXPECT_FLOAT_EQ(t.fontSize, 54);
    EXPECT_EQ(t.align, c.anchor);
    EXPECT_FALSE(t.wrap);
    EXPECT_EQ(t.color, Color::Hex(0xFFCC00));
    ExpectAt(t.corners[0], c.boxMin, "anchor " + std::to_string(static_cast<int>(c.anchor)));
    ExpectAt(t.size, {216, 67.5f});
  }
  tm->text.clear();
  EXPECT_TRUE(Drawn().empty());
}

}  // namespace
}  // namespace mamori

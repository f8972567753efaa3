/*
 * Places a BeamRenderer in the world, builds the draw commands and compares the corners of its
 * quad with pixels worked out by hand. Position, rotation and z scale come from the object's
 * transform, length and width from the component. The image's left edge sits at the object and its
 * right edge at the far end, so corners 0 and 3 are the near pair and 1 and 2 the far pair.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "platform/render/BeamRenderer.h"
#include "tests/platform/render/RenderFixture.h"

namespace mamori {
namespace {

struct BeamRendererTest : RenderFixture {
  BeamRenderer* MakeBeam(glm::vec3 at, float yawDegrees, float length, float width) {
    GameObject* go = engine.world().Create("Beam");
    go->transform().SetLocalPosition(at);
    go->transform().SetLocalEulerAngles({0, yawDegrees, 0});
    auto* beam = go->AddComponent<BeamRenderer>();
    beam->sprite.image = "beam.svg";
    beam->length = length;
    beam->width = width;
    return beam;
  }
  std::vector<DrawCommand> Quads() {
    std::vector<DrawCommand> out;
    for (const DrawCommand& c : rs.Build().commands())
      if (c.kind == DrawKind::Quad) out.push_back(c);
    return out;
  }
};

TEST_F(BeamRendererTest, TheImageRunsFromTheObjectAlongItsForwardAxis) {
  struct Case {
    const char* what;
    float yaw;
    std::array<glm::vec2, 4> corners;  // top-left, top-right, bottom-right, bottom-left of the image
  };
  // 108 pixels per unit; the beam starts one unit right of the centre (1068, 540).
  const Case cases[] = {
      {"towards +x (screen right)", 90, {{{1068, 513}, {1284, 513}, {1284, 567}, {1068, 567}}}},
      {"towards +z (screen up)", 0, {{{1041, 540}, {1041, 324}, {1095, 324}, {1095, 540}}}},
      {"towards -x (screen left)", -90, {{{1068, 567}, {852, 567}, {852, 513}, {1068, 513}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BeamRenderer* beam = MakeBeam({1, 0, 0}, c.yaw, 2, 0.5f);
    const std::vector<DrawCommand> quads = Quads();
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].image, "beam.svg");
    for (int i = 0; i < 4; ++i) {
      EXPECT_NEAR(quads[0].corners[i].x, c.corners[i].x, 1e-2f) << i;
      EXPECT_NEAR(quads[0].corners[i].y, c.corners[i].y, 1e-2f) << i;
    }
    // Removed at once, or the next case would find two quads.
    engine.world().DestroyImmediate(&beam->gameObject());
  }
}

TEST_F(BeamRendererTest, ABeamSeenEndOnOrOutOfViewDrawsNothing) {
  BeamRenderer* beam = MakeBeam({0, 0, 0}, 0, 2, 0.5f);
  beam->transform().SetLocalEulerAngles({-90, 0, 0});  // forward points at the camera
  EXPECT_TRUE(Quads().empty());
  beam->transform().SetLocalEulerAngles({0, 0, 0});
  // 40 units to the right is pixel 960 + 4320 = 5280, far beyond the right edge.
  beam->transform().SetLocalPosition({40, 0, 0});
  EXPECT_TRUE(Quads().empty());
  beam->transform().SetLocalPosition({0, 0, 0});
  // Length 2 times 1.5 is 3 units, so the far end lies at 540 - 324 = 216.
  beam->transform().SetLocalScale({1, 1, 1.5f});
  const std::vector<DrawCommand> quads = Quads();
  ASSERT_EQ(quads.size(), 1u);
  EXPECT_NEAR(quads[0].corners[1].y, 540 - 3 * 108, 1e-2f) << "the z scale stretches it";
}

}  // namespace
}  // namespace mamori

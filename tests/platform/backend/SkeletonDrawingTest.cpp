#include <gtest/gtest.h>

#include "platform/backend/HeadlessBackend.h"
#include "platform/core/Engine.h"
#include "platform/render/SkeletonQuads.h"
#include "platform/render/SkeletonState.h"
#include "tests/platform/render/SkeletonFixture.h"

namespace mamori {
namespace {

using Rgba = HeadlessBackend::Rgba;

bool Near(Rgba a, Rgba b) {
  return std::abs(a.r - b.r) <= 3 && std::abs(a.g - b.g) <= 3 && std::abs(a.b - b.b) <= 3;
}

// The fixture drawn four times its size, as it is and mirrored: each picture
// is red on its left half and blue on its right, so a probe tells which way
// it faces. The hand's bone is turned a quarter: its picture's left is down.
TEST(SkeletonDrawingTest, TurnedAndMirroredPicturesLandWhereTheirBonesPutThem) {
  Engine engine{EngineConfig{.seed = 1, .logEcho = false}};
  HeadlessBackend backend{engine, HeadlessDef{.width = 320, .height = 240,
                                              .assets = {.contentDir = test::SkeletonTestContent()}}};
  ASSERT_EQ(backend.error(), "");
  SkeletonState state(test::FixtureSkeleton());
  DrawList list;
  list.width = 320;
  list.height = 240;
  list.Add(DrawKind::Fill).color = Color::Black();
  std::vector<SkeletonQuad> quads;
  BuildSkeletonQuads(state.pose(), Affine2{4, 0, 0, -4, 80, 120}, Color::White(), quads);
  AddSkeletonQuads(quads, list);
  BuildSkeletonQuads(state.pose(), Affine2{-4, 0, 0, -4, 240, 120}, Color::White(), quads);
  AddSkeletonQuads(quads, list);
  backend.BeginFrame();
  backend.Present(list);

  const Rgba red{255, 0, 0, 255}, blue{0, 0, 255, 255}, dimBlue{0, 0, 128, 255};
  struct Probe {
    const char* what;
    int x, y;
    Rgba expected;
  };
  const Probe probes[] = {
      {"body, left", 50, 100, red},
      {"body, right", 110, 100, blue},
      {"hand, lower half", 124, 110, red},  // tinted (1, 0.5, 0.5): red stays red
      {"hand, upper half", 124, 90, dimBlue},
      {"mirrored body, left", 210, 100, blue},
      {"mirrored body, right", 270, 100, red},
      {"mirrored hand, upper half", 196, 90, dimBlue},
      {"outside", 160, 60, {0, 0, 0, 255}},
  };
  for (const Probe& p : probes) {
    const Rgba got = backend.Pixel(p.x, p.y);
    EXPECT_TRUE(Near(got, p.expected)) << p.what << ": " << int(got.r) << "," << int(got.g) << "," << int(got.b);
  }
}

}  // namespace
}  // namespace mamori

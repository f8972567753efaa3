// The shipped skeletons: every file loads with an idle and a talking
// animation, and the cat drawn in each expression shows the face it should.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/backend/HeadlessBackend.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SkeletonLoader.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SkeletonGraphic.h"
#include "platform/ui/UIFactory.h"

namespace mamori {
namespace {

namespace fs = std::filesystem;
const fs::path kContent = fs::path(MAMORI_SOURCE_DIR) / "content";

TEST(SkeletonContentTest, EverySkeletonLoadsWithAnIdleAndATalkingAnimation) {
  const ContentFolder folder(kContent);
  int files = 0;
  for (const auto& entry : fs::directory_iterator(kContent / "data" / "skeletons")) {
    if (entry.path().extension() != ".json") continue;
    ++files;
    SCOPED_TRACE(entry.path().string());
    std::shared_ptr<const SkeletonData> data;
    ASSERT_NO_THROW(data = LoadSkeletonData(entry.path(), folder));
    EXPECT_GE(data->FindAnimation("idle"), 0);
    EXPECT_GE(data->FindAnimation("talk"), 0);
    EXPECT_GE(data->skins.size(), 3u) << "a few expressions";
  }
  EXPECT_GE(files, 1);
}

using Rgba = HeadlessBackend::Rgba;

bool Near(Rgba a, Rgba b) { return std::abs(a.r - b.r) <= 12 && std::abs(a.g - b.g) <= 12 && std::abs(a.b - b.b) <= 12; }

// Set MAMORI_SKELETON_PNG to a file name to keep the picture.
TEST(SkeletonContentTest, TheCatShowsEachExpressionOnItsFace) {
  Engine engine{EngineConfig{.seed = 1, .logEcho = false}};
  HeadlessBackend backend{engine, HeadlessDef{.width = 1280, .height = 720, .assets = {.contentDir = kContent}}};
  ASSERT_EQ(backend.error(), "");
  const auto data = LoadSkeletonData(kContent / "data" / "skeletons" / "Friend001.json", ContentFolder(kContent));

  Canvas* canvas = ui::CreateCanvas(engine.world(), "Canvas");
  ui::CreateImage(engine.world(), "bg", &canvas->transform(), RectDef::Stretch(), Color::Hex(0xDDEEFF));
  struct Chara {
    const char* skin;
    const char* animation;
    float time;
    bool flip;
  };
  // Feet at y = -300 of the 1920x1080 canvas, 480 apart.
  const Chara charas[] = {{"normal", "idle", 0, false},
                          {"happy", "idle", 0, false},
                          {"surprised", "idle", 0, false},
                          {"happy", "talk", 0.1f, true}};
  for (int i = 0; i < 4; ++i) {
    RectTransform* rt = ui::CreateRect(engine.world(), charas[i].skin, &canvas->transform(),
                                       RectDef::At({0.5f, 0.5f}, {-720.0f + 480.0f * i, -300}, {400, 500}));
    auto* g = rt->gameObject().AddComponent<SkeletonGraphic>();
    g->initialSkinName = charas[i].skin;
    g->startingAnimation = charas[i].animation;
    g->flipX = charas[i].flip;
    g->SetData(data);
    ASSERT_NE(g->state(), nullptr);
    g->state()->Advance(charas[i].time);
  }
  backend.BeginFrame();
  engine.Tick(0);
  backend.Present(engine.Service<RenderSystem>().drawList());
  EXPECT_EQ(engine.log().Count(LogLevel::Error), 0) << "every part's image is there";
  if (const char* out = std::getenv("MAMORI_SKELETON_PNG")) {
    EXPECT_EQ(backend.SavePng(out), "");
  }

  // Screen pixels at 2/3 of the canvas: the first cat's feet at (160, 560).
  // Above each left eye's centre: dark in the plain eyes, fur under the happy
  // arcs, white in the surprised ring.
  const Rgba fur{245, 164, 69, 255}, dark{42, 26, 10, 255}, white{255, 255, 255, 255};
  const struct {
    const char* what;
    int x, y;
    Rgba expected;
  } probes[] = {
      {"normal forehead", 160, 331, fur}, {"normal eye", 123, 352, dark},
      {"happy eye", 443, 352, fur},       {"surprised eye", 763, 352, white},
      {"talking cat's head", 1120, 331, fur},
  };
  for (const auto& p : probes) {
    const Rgba got = backend.Pixel(p.x, p.y);
    EXPECT_TRUE(Near(got, p.expected)) << p.what << ": " << int(got.r) << "," << int(got.g) << "," << int(got.b);
  }
}

}  // namespace
}  // namespace mamori

// The shipped skeletons: every file loads with an idle and a talking
// animation and the expressions the stories ask for, holds together in every
// pose, and draws; the cat drawn in each expression shows the face it should.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <numeric>
#include <string>
#include <vector>

#include "platform/backend/HeadlessBackend.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SkeletonLoader.h"
#include "platform/render/SkeletonQuads.h"
#include "platform/render/SkeletonState.h"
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

std::vector<fs::path> SkeletonFiles() {
  std::vector<fs::path> out;
  for (const auto& entry : fs::directory_iterator(kContent / "data" / "skeletons"))
    if (entry.path().extension() == ".json") out.push_back(entry.path());
  std::sort(out.begin(), out.end());
  return out;
}

// The characters the stories show, and the expressions each must have.
TEST(SkeletonContentTest, EveryStoryCharacterHasItsExpressions) {
  const ContentFolder folder(kContent);
  const struct {
    const char* file;
    std::vector<const char*> skins;
  } characters[] = {
      {"Friend001", {"normal", "happy", "surprised", "sad", "angry"}},
      {"Friend002", {"normal", "happy", "surprised", "sad", "angry"}},
      {"Friend003", {"normal", "happy", "surprised", "sad", "angry"}},
      {"Friend004", {"normal", "happy", "surprised", "sad", "angry"}},
      {"Friend005", {"normal", "happy", "surprised", "sad", "angry"}},
      {"Friend006", {"normal", "happy", "surprised", "sad", "angry"}},
      {"Mayor", {"normal", "happy", "surprised", "sad"}},
      {"Boss", {"normal", "happy", "surprised", "angry", "sad"}},
  };
  for (const auto& c : characters) {
    SCOPED_TRACE(c.file);
    std::shared_ptr<const SkeletonData> data;
    ASSERT_NO_THROW(data = LoadSkeletonData(kContent / "data" / "skeletons" / (std::string(c.file) + ".json"), folder));
    const int32_t eyes = data->FindSlot("eyes"), mouth = data->FindSlot("mouth");
    ASSERT_GE(eyes, 0);
    ASSERT_GE(mouth, 0);
    SkeletonState normal(data);
    ASSERT_EQ(normal.Initialize("normal", ""), "");
    for (const char* skin : c.skins) {
      SkeletonState state(data);
      ASSERT_EQ(state.Initialize(skin, ""), "") << skin;
      const SkeletonPose& pose = state.pose();
      ASSERT_NE(pose.AttachmentOf(eyes), nullptr) << skin;
      ASSERT_NE(pose.AttachmentOf(mouth), nullptr) << skin;
      // Each expression is a face of its own: other eyes or another mouth.
      if (std::string(skin) != "normal") {
        EXPECT_TRUE(pose.AttachmentOf(eyes)->image != normal.pose().AttachmentOf(eyes)->image ||
                    pose.AttachmentOf(mouth)->image != normal.pose().AttachmentOf(mouth)->image)
            << skin << " looks like normal";
      }
    }
  }
}

// Parts that touch or overlap (boxes shrunk by a few units, so a bare touch
// does not count) joined into pieces; a character in one piece has not come apart.
int Pieces(const std::vector<SkeletonQuad>& quads, float shrink) {
  std::vector<Rect> boxes;
  for (const SkeletonQuad& q : quads) {
    glm::vec2 lo = q.corners[0], hi = q.corners[0];
    for (const glm::vec2& p : q.corners) {
      lo = glm::min(lo, p);
      hi = glm::max(hi, p);
    }
    boxes.push_back({lo.x + shrink, lo.y + shrink, hi.x - lo.x - 2 * shrink, hi.y - lo.y - 2 * shrink});
  }
  std::vector<size_t> group(boxes.size());
  std::iota(group.begin(), group.end(), 0);
  auto find = [&](size_t i) {
    while (group[i] != i) i = group[i] = group[group[i]];
    return i;
  };
  for (size_t i = 0; i < boxes.size(); ++i)
    for (size_t j = i + 1; j < boxes.size(); ++j) {
      const Rect& a = boxes[i];
      const Rect& b = boxes[j];
      if (a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h) group[find(i)] = find(j);
    }
  int pieces = 0;
  for (size_t i = 0; i < boxes.size(); ++i) pieces += find(i) == i;
  return pieces;
}

TEST(SkeletonContentTest, EveryCharacterHoldsTogetherInEverySkinAndPose) {
  const ContentFolder folder(kContent);
  for (const fs::path& file : SkeletonFiles()) {
    const auto data = LoadSkeletonData(file, folder);
    for (const SkeletonSkin& skin : data->skins) {
      for (const SkeletonAnimation& animation : data->animations) {
        SkeletonState state(data);
        ASSERT_EQ(state.Initialize(skin.name, animation.name), "");
        std::vector<SkeletonQuad> quads;
        // Twenty-four steps over the whole loop, off the keys' own times.
        const float step = animation.duration / 24;
        for (int i = 0; i < 24; ++i) {
          SCOPED_TRACE(file.filename().string() + " " + skin.name + " " + animation.name + " at " +
                       std::to_string(state.animationTime()) + " s");
          BuildSkeletonQuads(state.pose(), Affine2{}, Color::White(), quads);
          ASSERT_FALSE(quads.empty());
          EXPECT_EQ(Pieces(quads, 4), 1);
          state.Advance(i == 0 ? step * 0.37f : step);
        }
      }
    }
  }
}

using Rgba = HeadlessBackend::Rgba;

bool Near(Rgba a, Rgba b) { return std::abs(a.r - b.r) <= 12 && std::abs(a.g - b.g) <= 12 && std::abs(a.b - b.b) <= 12; }

// Every character in each skin, then in poses of both animations, drawn at
// the size the stories show them (canvas units are pixels here). Set
// MAMORI_SKELETON_PNG_DIR to a folder to keep one picture per character.
TEST(SkeletonContentTest, EveryCharacterDrawsInEverySkinAndPose) {
  constexpr int kColumn = 660, kRow = 720, kColumns = 6;
  const ContentFolder folder(kContent);
  for (const fs::path& file : SkeletonFiles()) {
    SCOPED_TRACE(file.filename().string());
    Engine engine{EngineConfig{.seed = 1, .logEcho = false}};
    HeadlessBackend backend{engine, HeadlessDef{.width = kColumn * kColumns, .height = 2 * kRow,
                                                .assets = {.contentDir = kContent}}};
    ASSERT_EQ(backend.error(), "");
    const auto data = LoadSkeletonData(file, folder);
    Canvas* canvas = ui::CreateCanvas(engine.world(), "Canvas");
    canvas->referenceResolution = {kColumn * kColumns, 2 * kRow};
    ui::CreateImage(engine.world(), "bg", &canvas->transform(), RectDef::Stretch(), Color::Hex(0xDDEEFF));
    struct Chara {
      std::string skin, animation;
      float time;
    };
    std::vector<Chara> row1, row2;
    for (const SkeletonSkin& skin : data->skins)
      if (skin.name != SkeletonData::kDefaultSkin) row1.push_back({skin.name, "idle", 0});
    const std::string cross = data->FindSkin("angry") >= 0 ? "angry" : "sad";
    row2 = {{"normal", "idle", 0.6f}, {"normal", "idle", 2.1f}, {"normal", "talk", 0.1f},
            {"normal", "talk", 0.3f}, {"happy", "talk", 0.5f}, {cross, "talk", 0.1f}};
    std::vector<glm::vec2> feet;
    for (int r = 0; r < 2; ++r) {
      const auto& row = r == 0 ? row1 : row2;
      for (size_t i = 0; i < row.size() && i < kColumns; ++i) {
        // Feet 60 units above the bottom of each cell.
        const glm::vec2 at{kColumn * (i + 0.5f), kRow * (2 - r) - kRow + 60.0f};
        RectTransform* rt = ui::CreateRect(engine.world(), row[i].skin, &canvas->transform(),
                                           RectDef::At({0, 0}, at, {400, 500}));
        auto* g = rt->gameObject().AddComponent<SkeletonGraphic>();
        g->initialSkinName = row[i].skin;
        g->startingAnimation = row[i].animation;
        g->SetData(data);
        ASSERT_NE(g->state(), nullptr);
        g->state()->Advance(row[i].time);
        feet.push_back(at);
      }
    }
    backend.BeginFrame();
    engine.Tick(0);
    backend.Present(engine.Service<RenderSystem>().drawList());
    EXPECT_EQ(engine.log().Count(LogLevel::Error), 0) << "every part's image is there";
    EXPECT_EQ(engine.log().Count(LogLevel::Warning), 0) << "every skin and animation is known";
    // A character covers a good part of the box over its feet (a part that
    // failed to draw, or a skeleton far off its origin, leaves it bare).
    const Rgba sky = backend.Pixel(5, 5);
    for (const glm::vec2& at : feet) {
      int covered = 0, samples = 0;
      for (int y = 20; y <= 440; y += 10)
        for (int x = -180; x <= 180; x += 10, ++samples) {
          const Rgba p = backend.Pixel(static_cast<int>(at.x) + x, backend.height() - static_cast<int>(at.y) - y);
          covered += !Near(p, sky);
        }
      EXPECT_GT(covered, samples / 3) << "the character at " << at.x << ", " << at.y;
    }
    if (const char* dir = std::getenv("MAMORI_SKELETON_PNG_DIR")) {
      EXPECT_EQ(backend.SavePng((fs::path(dir) / (file.stem().string() + ".png")).string()).error(), "");
    }
  }
}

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
    EXPECT_EQ(backend.SavePng(out).error(), "");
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

// The count UI as a player sees it on the screen: digits large enough to
// read on a phone, white while a kind may still be placed and red at its
// limit, both standing out from the bar under them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "platform/backend/HeadlessBackend.h"
#include "platform/render/RenderSystem.h"
#include "tests/friends/FriendScreenWorld.h"

namespace mamori {
namespace {
using namespace mamori::test;

float Linear(uint8_t c) {
  const float s = c / 255.0f;
  return s <= 0.04045f ? s / 12.92f : std::pow((s + 0.055f) / 1.055f, 2.4f);
}
float Luminance(const HeadlessBackend::Rgba& p) {
  return 0.2126f * Linear(p.r) + 0.7152f * Linear(p.g) + 0.0722f * Linear(p.b);
}

struct Ink {
  int height = 0;       // rows with the label's colour, top to bottom
  float contrast = 0;   // of those pixels against the label's background
};

struct FriendCountPictureTest : FriendScreenWorld {
  std::optional<HeadlessBackend> backend;
  void TearDown() override {
    FriendScreenWorld::TearDown();
    backend.reset();
  }

  // The pixels of a label's box that have the label's colour, and the rest as its background.
  Ink InkOf(const Text& label) {
    const Rect box = dynamic_cast<const RectTransform&>(label.transform()).screenBounds();
    const bool red = label.color.g < 0.5f;
    std::vector<float> ground;
    float ink = 0;
    int inked = 0, top = 1 << 30, bottom = -1;
    for (int y = static_cast<int>(box.y); y < static_cast<int>(box.yMax()); ++y)
      for (int x = static_cast<int>(box.x); x < static_cast<int>(box.xMax()); ++x) {
        const HeadlessBackend::Rgba p = backend->Pixel(x, y);
        const bool lit = red ? p.r > 200 && p.g < 60 && p.b < 60 : p.r > 220 && p.g > 220 && p.b > 220;
        if (lit) {
          ink += Luminance(p), ++inked;
          top = std::min(top, y), bottom = std::max(bottom, y);
        } else {
          ground.push_back(Luminance(p));
        }
      }
    Ink out;
    if (inked == 0 || ground.empty()) return out;
    std::nth_element(ground.begin(), ground.begin() + ground.size() / 2, ground.end());
    const float a = ink / inked, b = ground[ground.size() / 2];
    out.height = bottom - top + 1;
    out.contrast = (std::max(a, b) + 0.05f) / (std::min(a, b) + 0.05f);
    return out;
  }
};

TEST_F(FriendCountPictureTest, CountsAreLargeAndReadInWhiteAndAtTheLimitInRed) {
  backend.emplace(engine, HeadlessDef{.assets = AssetDef{.contentDir = ContentDir()}});
  backend->BeginFrame();
  ASSERT_NO_FATAL_FAILURE(StartScreen());
  counter()->MaxCharaNum = 2;
  ASSERT_NO_FATAL_FAILURE(PlaceThroughScreen(eFriendID::Friend002, {-4, -3}));
  ASSERT_NO_FATAL_FAILURE(PlaceThroughScreen(eFriendID::Friend002, {-2, -3}));
  Seconds(1);
  backend->Present(engine.Service<RenderSystem>().Build());
  if (const char* dir = std::getenv("MAMORI_SCREENSHOT_DIR")) {
    EXPECT_EQ(backend->SavePng(std::string(dir) + "/count-ui.png").error(), "");
  }

  const struct {
    const char* what;
    eFriendID id;
    bool atLimit;
  } rows[] = {{"a free kind", eFriendID::Friend001, false}, {"a kind at its limit", eFriendID::Friend002, true}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    const cFriendCountUI& labels = counter()->m_friendCountUI[FriendIndex(row.id)];
    const Color expected = row.atLimit ? Color{1, 0, 0, 1} : Color{1, 1, 1, 1};
    EXPECT_EQ(labels.m_nowCountText->color, expected);
    EXPECT_EQ(labels.m_maxCountText->color, expected);
    const Ink now = InkOf(*labels.m_nowCountText.Get());
    const Ink max = InkOf(*labels.m_maxCountText.Get());
    // A digit of the count stands a thirtieth of the screen's height, the limit's about two thirds of that.
    EXPECT_GE(now.height, 36) << "the count's digit";
    EXPECT_GE(max.height, 23) << "the limit's digit";
    // What large text needs to read (3:1; normal text 4.5:1).
    EXPECT_GE(now.contrast, 3) << "the count against the bar";
    EXPECT_GE(max.contrast, 3) << "the limit against the bar";
  }
}

}  // namespace
}  // namespace mamori

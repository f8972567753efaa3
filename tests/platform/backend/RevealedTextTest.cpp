#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include <SDL.h>
#include <SDL_ttf.h>

#include "platform/backend/FontCache.h"
#include "platform/core/Log.h"
#include "platform/core/Utf8.h"

namespace mamori {
namespace {

// The alpha of every pixel of a white text surface (ARGB8888).
struct Alpha {
  int w = 0, h = 0;
  std::vector<uint8_t> a;
  // Takes ownership of the surface and frees it once the alpha is copied. Null leaves a 0x0
  // picture without pixels.
  explicit Alpha(SDL_Surface* s) {
    if (!s) return;
    EXPECT_EQ(s->format->format, SDL_PIXELFORMAT_ARGB8888);
    w = s->w, h = s->h;
    for (int y = 0; y < h; ++y) {
      const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
      for (int x = 0; x < w; ++x) a.push_back(static_cast<uint8_t>(row[x] >> 24));
    }
    SDL_FreeSurface(s);
  }
  int lit() const { return static_cast<int>(std::count_if(a.begin(), a.end(), [](uint8_t v) { return v > 0; })); }
};

struct RevealedTextTest : ::testing::Test {
  Log log;
  FontCache fonts{log};
  void SetUp() override {
    log.SetEcho(false);
    ASSERT_TRUE(fonts.Available()) << "install " << kFontPackage;
  }
};

TEST_F(RevealedTextTest, EveryRevealedStartIsPartOfTheWholeTextWhereItLies) {
  // Three centred lines: a start laid out on its own would centre, and so
  // place, its lines differently.
  const std::string text = "ぽぷりん「きょうもみんなでまもろうね!」ダイスケ、いきましょう。";
  const int n = static_cast<int>(CountCodePoints(text));
  for (TextHAlign align : {TextHAlign::Left, TextHAlign::Center, TextHAlign::Right})
  for (float spacing : {1.0f, 1.4f}) {
    SCOPED_TRACE(static_cast<int>(align));
    SCOPED_TRACE(spacing);
    const Alpha whole(fonts.Render(text, 24, 200, align, -1, spacing));
    ASSERT_GT(whole.h, 2 * 24);
    int before = 0;
    for (int k = 1; k <= n; ++k) {
      SCOPED_TRACE(k);
      const Alpha part(fonts.Render(text, 24, 200, align, k, spacing));
      ASSERT_EQ(part.w, whole.w);
      ASSERT_EQ(part.h, whole.h);
      int strayed = 0;
      for (size_t i = 0; i < part.a.size(); ++i) strayed += part.a[i] > whole.a[i] + 8;
      EXPECT_EQ(strayed, 0);
      const int lit = part.lit();
      EXPECT_GE(lit, before);
      before = lit;
      if (k == n) {
        // All of it is the whole text, pixel for pixel.
        int differ = 0;
        for (size_t i = 0; i < part.a.size(); ++i) differ += std::abs(part.a[i] - whole.a[i]) > 8;
        EXPECT_EQ(differ, 0);
      }
    }
  }
  EXPECT_EQ(fonts.Render(text, 24, 200, TextHAlign::Left, 0), nullptr);
}

// Wider spacing moves the second line down by the extra distance and leaves
// each line's own pixels as they were.
TEST_F(RevealedTextTest, LinesStandTheirSpacingApart) {
  const std::string text = "まもり町の\nみんなの家";
  const int size = 40;
  TTF_Font* font = fonts.Font(size);
  ASSERT_NE(font, nullptr);
  const int skip = TTF_FontLineSkip(font);
  const int height = TTF_FontHeight(font);
  const Alpha tight(fonts.Render(text, size, 0, TextHAlign::Left));
  for (float spacing : {1.5f, 2.0f}) {
    SCOPED_TRACE(spacing);
    const int extra = static_cast<int>(std::lround(skip * spacing)) - skip;
    const Alpha wide(fonts.Render(text, size, 0, TextHAlign::Left, -1, spacing));
    ASSERT_EQ(wide.w, tight.w);
    ASSERT_EQ(wide.h, tight.h + extra);
    int differ = 0;
    for (int y = 0; y < std::min(skip, height); ++y)  // the first line alone
      for (int x = 0; x < tight.w; ++x) differ += std::abs(tight.a[y * tight.w + x] - wide.a[y * wide.w + x]) > 8;
    for (int y = height; y < tight.h; ++y)  // the second line alone, lower
      for (int x = 0; x < tight.w; ++x)
        differ += std::abs(tight.a[y * tight.w + x] - wide.a[(y + extra) * wide.w + x]) > 8;
    EXPECT_EQ(differ, 0);
    int gap = 0;  // rows between the lines with no ink
    for (int y = 0; y < wide.h; ++y) {
      bool ink = false;
      for (int x = 0; x < wide.w; ++x) ink = ink || wide.a[y * wide.w + x] > 0;
      gap += !ink && y > size / 2 && y < wide.h - size / 2;
    }
    EXPECT_GE(gap, extra);
  }
}

}  // namespace
}  // namespace mamori

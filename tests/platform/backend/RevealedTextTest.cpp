/*
 * Renders a text with a growing number of its characters shown and compares the alpha of each
 * pixel with that of the whole text, for every horizontal alignment. A partial picture keeps the
 * size of the full one and lights nothing the full one leaves dark.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include <SDL.h>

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
  // The count given to Render is in code points, not bytes.
  const int n = static_cast<int>(CountCodePoints(text));
  for (TextHAlign align : {TextHAlign::Left, TextHAlign::Center, TextHAlign::Right}) {
    SCOPED_TRACE(static_cast<int>(align));
    const Alpha whole(fonts.Render(text, 24, 200, align));
    ASSERT_GT(whole.h, 2 * 24);
    int before = 0;
    for (int k = 1; k <= n; ++k) {
      SCOPED_TRACE(k);
      const Alpha part(fonts.Render(text, 24, 200, align, k));
      ASSERT_EQ(part.w, whole.w);
      ASSERT_EQ(part.h, whole.h);
      int strayed = 0;
      // Up to 8 levels of extra opacity are tolerated: 100 against 92 passes, 101 strays.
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
  // No characters means no surface at all, not a blank one, so callers must expect null.
  EXPECT_EQ(fonts.Render(text, 24, 200, TextHAlign::Left, 0), nullptr);
}

}  // namespace
}  // namespace mamori

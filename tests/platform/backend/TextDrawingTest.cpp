/*
 * Draws text through a headless backend and judges the result by its pixels. In the drawing tests
 * TextList makes a list with one text command, Present draws it, and Lit measures where the
 * picture is not black and how bright it gets. Other tests check which font is found, what is
 * logged when a font can't be used, and which textures a bounded cache drops. Those that draw real
 * glyphs need an installed Japanese font and fail with the package's name if there is none.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include <SDL.h>
#include <SDL_ttf.h>

#include "platform/backend/FontCache.h"
#include "platform/backend/HeadlessBackend.h"
#include "platform/backend/TextTextureCache.h"
#include "platform/core/Engine.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempFolder.h"

namespace mamori {
namespace {

namespace fs = std::filesystem;

fs::path DataDir() { return fs::path(MAMORI_SOURCE_DIR) / "tests" / "data"; }

// Edges are inclusive, so minX 3 and maxX 5 make a width of 3. The box starts inside out so that
// the first lit pixel sets all four edges. In a black picture it stays that way and width() and
// height() mean nothing, so check lit first.
struct Bounds {
  int minX = 1 << 30, minY = 1 << 30, maxX = -1, maxY = -1;
  int lit = 0;
  int brightestRed = 0, brightestGreen = 0;
  int width() const { return maxX - minX + 1; }
  int height() const { return maxY - minY + 1; }
};

// Where the picture is not black.
Bounds Lit(const HeadlessBackend& backend) {
  Bounds b;
  for (int y = 0; y < backend.height(); ++y)
    for (int x = 0; x < backend.width(); ++x) {
      const auto p = backend.Pixel(x, y);
      // Nearly black pixels are left out, so the faintest rim of a smoothed glyph does not widen
      // the box: a pure red of 29 is skipped, 30 counts.
      if (p.r + p.g + p.b < 30) continue;
      ++b.lit;
      b.minX = std::min(b.minX, x), b.maxX = std::max(b.maxX, x);
      b.minY = std::min(b.minY, y), b.maxY = std::max(b.maxY, y);
      b.brightestRed = std::max<int>(b.brightestRed, p.r);
      b.brightestGreen = std::max<int>(b.brightestGreen, p.g);
    }
  return b;
}

// The list has no background fill, so what an earlier Present left behind would count as lit. Pure
// red lets a test read stroke strength from red and a wrong colour from green.
DrawList TextList(const std::string& text, TextAlign align, Rect box, float fontSize = 32, bool wrap = true) {
  DrawList list;
  list.width = 320;
  list.height = 180;
  DrawCommand& c = list.Add(DrawKind::Text);
  c.text = text;
  c.align = align;
  c.corners[0] = {box.x, box.y};
  c.size = {box.w, box.h};
  c.fontSize = fontSize;
  c.wrap = wrap;
  c.color = Color::Hex(0xFF0000);
  return list;
}

// The backend is built on the engine, so the engine must be declared first. A failed ASSERT in
// SetUp keeps the test body from running.
struct TextDrawingTest : ::testing::Test {
  Engine engine{EngineConfig{.seed = 1, .logEcho = false}};
  HeadlessBackend backend{engine, HeadlessDef{.width = 320, .height = 180, .assets = {.contentDir = DataDir()}}};
  void SetUp() override {
    ASSERT_EQ(backend.error(), "");
    ASSERT_TRUE(backend.fonts().Available()) << "install " << kFontPackage;
  }
};

TEST(FontSearch, FindsAFontWithJapaneseGlyphs) {
  const std::optional<FontFile> file = FindJapaneseFont();
  ASSERT_TRUE(file) << "install " << kFontPackage;
  Log log;
  log.SetEcho(false);
  FontCache fonts(log, file);
  TTF_Font* font = fonts.Font(24);
  ASSERT_NE(font, nullptr);
  // One line of text may mix kanji, hiragana and katakana, so the font must have glyphs of all
  // three.
  for (char32_t glyph : {U'守', U'る', U'ア', U'人', U'脈'})
    EXPECT_TRUE(TTF_GlyphIsProvided32(font, glyph)) << static_cast<uint32_t>(glyph);
}

struct Placement {
  TextAlign align;
  int column, row;  // 0 start, 1 centre, 2 end
};

TEST_F(TextDrawingTest, PlacesTextInItsBoxByAlignment) {
  // The 20 pixel margin is wider than the slack of 8, so text aligned to the picture's edges
  // instead of the box's fails.
  const Rect box{20, 20, 280, 140};
  const Placement cases[] = {
      {TextAlign::UpperLeft, 0, 0},   {TextAlign::UpperCenter, 1, 0},  {TextAlign::UpperRight, 2, 0},
      {TextAlign::MiddleLeft, 0, 1},  {TextAlign::MiddleCenter, 1, 1}, {TextAlign::MiddleRight, 2, 1},
      {TextAlign::LowerLeft, 0, 2},   {TextAlign::LowerCenter, 1, 2},  {TextAlign::LowerRight, 2, 2},
  };
  for (const Placement& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.align));
    backend.Present(TextList("守る", c.align, box));
    const Bounds b = Lit(backend);
    // Stops here on a blank picture, whose inside-out bounds would only give confusing failures
    // below.
    ASSERT_GT(b.lit, 100);
    // Glyphs sit a few pixels inside their line box.
    constexpr int kSlack = 8;
    switch (c.column) {
      case 0: EXPECT_NEAR(b.minX, box.x, kSlack); break;
      case 1: EXPECT_NEAR((b.minX + b.maxX) / 2.0, box.x + box.w / 2, kSlack); break;
      case 2: EXPECT_NEAR(b.maxX, box.xMax(), kSlack); break;
    }
    switch (c.row) {
      case 0: EXPECT_NEAR(b.minY, box.y, kSlack); break;
      case 1: EXPECT_NEAR((b.minY + b.maxY) / 2.0, box.y + box.h / 2, kSlack); break;
      case 2: EXPECT_NEAR(b.maxY, box.yMax(), kSlack); break;
    }
    EXPECT_GT(b.brightestRed, 200);
    EXPECT_LT(b.brightestGreen, 40);
  }
}

// A stage's name keeps its underscore at every size a screen may give its
// label: thin strokes are not hinted away.
TEST_F(TextDrawingTest, AnUnderscoreIsDrawnAtEverySize) {
  for (int size = 14; size <= 64; ++size) {
    SCOPED_TRACE(size);
    backend.Present(TextList("_", TextAlign::MiddleCenter, {10, 10, 300, 160}, static_cast<float>(size)));
    const Bounds b = Lit(backend);
    // Half an em wide, and from a thin line at small sizes to a full-strength one.
    EXPECT_GE(b.lit, size / 2) << "no underscore drawn";
    // Lit already counts a pixel at 30, so the number of pixels alone would accept a barely
    // visible stroke.
    EXPECT_GT(b.brightestRed, 80) << "only a trace of one";
  }
}

TEST_F(TextDrawingTest, WrapsAtTheBoxWidthOnlyWhenAsked) {
  // Fourteen full-width characters at size 20 take about 280 pixels: three lines in a box 120
  // wide, or one line over twice its width that still fits the 320 pixel picture.
  const std::string line = "まもりのもりでまもりましょう";
  const Rect box{10, 10, 120, 160};

  backend.Present(TextList(line, TextAlign::UpperLeft, box, 20, true));
  const Bounds wrapped = Lit(backend);
  EXPECT_LE(wrapped.maxX, box.xMax());
  EXPECT_GT(wrapped.height(), 2 * 20);

  backend.Present(TextList(line, TextAlign::UpperLeft, box, 20, false));
  const Bounds single = Lit(backend);
  EXPECT_GT(single.width(), 2 * box.w);
  EXPECT_LT(single.height(), 26);
}

TEST_F(TextDrawingTest, ShrinkToFitDrawsALongLineSmallerInsideItsBoxAndAShortOneAsItIs) {
  const Rect box{20, 40, 120, 60};
  struct Case {
    const char* text;
    bool shrinks;
  };
  const Case cases[] = {{"2147483647", true}, {"99,999,999 まめ", true}, {"12", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Without wrapping, a long line runs out of the box instead of breaking, which gives the
    // natural size to compare with.
    DrawList plain = TextList(c.text, TextAlign::MiddleLeft, box, 40, false);
    backend.Present(plain);
    const Bounds natural = Lit(backend);
    DrawList fitted = plain;
    fitted.at(0).shrinkToFit = true;
    backend.Present(fitted);
    const Bounds b = Lit(backend);
    ASSERT_GT(b.lit, 20);
    EXPECT_GE(b.minX, box.x - 2);
    EXPECT_LE(b.maxX, box.xMax());
    // Comparing with == checks both directions: a long line must get lower, and "12" must keep its
    // full height.
    EXPECT_EQ(b.maxY - b.minY < natural.maxY - natural.minY, c.shrinks) << "one line, smaller only when needed";
    if (c.shrinks) {
      // Makes sure the row tests something: unshrunk, the text really did overflow.
      EXPECT_GT(natural.maxX, box.xMax());
      EXPECT_GT(b.width(), box.w * 3 / 4) << "no smaller than it needs";
    }
  }
}

// ---- without a usable font --------------------------------------------------------

struct BadFont {
  const char* what;
  FontFile file;
  const char* reason;
};

TEST(MissingFont, IsReportedOnceWithWhatIsWrongAndThePackageAndTextIsSkipped) {
  test::TempFolder folder;
  // Opening a FIFO for reading blocks until a writer comes, so a check that opened it would hang
  // the test.
  const fs::path fifo = folder.path() / "font.fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const fs::path locked = folder.path() / "locked.ttf";
  test::WriteBytes(locked, "x");
  fs::permissions(locked, fs::perms::none);
  std::vector<BadFont> cases = {
      {"missing file", {"/nonexistent/fonts/ipag.ttf", 0}, "does not exist"},
      {"a folder", {folder.path().string(), 0}, "is a folder, not a font file"},
      {"a device", {"/dev/zero", 0}, "is not a regular file"},
      {"a FIFO, never opened", {fifo.string(), 0}, "is not a regular file"},
      {"not a font", {(DataDir() / "backend" / "halves.svg").string(), 0}, "is not a font SDL_ttf can open (face 0: "},
  };
  // Root reads a file of mode 000 all the same.
  if (::geteuid() != 0) cases.push_back({"unreadable", {locked.string(), 0}, "cannot be read (Permission denied)"});
  for (const BadFont& bad : cases) {
    SCOPED_TRACE(bad.what);
    // A new engine and backend for each row start with an empty log, so the count below belongs to
    // this font alone.
    Engine engine{EngineConfig{.seed = 1, .logEcho = false}};
    HeadlessBackend backend{engine, HeadlessDef{320, 180, AssetDef{DataDir(), bad.file}}};
    DrawList list = TextList("守る", TextAlign::MiddleCenter, {0, 0, 320, 180});
    DrawCommand& quad = list.Add(DrawKind::Quad);  // the rest of the frame still draws
    quad.corners = {glm::vec2{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    // Several frames show that the error is logged once, not once per frame.
    for (int frame = 0; frame < 3; ++frame) backend.Present(list);

    ASSERT_EQ(engine.log().Count(LogLevel::Error), 1);
    const std::string& text = engine.log().Entries().front().text;
    EXPECT_NE(text.find("font file \"" + bad.file.path + "\" " + bad.reason), std::string::npos) << text;
    EXPECT_NE(text.find(kFontPackage), std::string::npos) << text;
    EXPECT_FALSE(backend.fonts().Available());
    // Only the quad may be lit. It covers pixels 0 to 9 each way, so any drawn text, centred in
    // the frame, would push the edges past 9.
    const Bounds b = Lit(backend);
    EXPECT_EQ(b.maxX, 9);
    EXPECT_EQ(b.maxY, 9);
  }
}

TEST(MissingFont, SaysWhenTheFontWasNamedByMamoriFont) {
  test::TempFolder folder;
  // Must be set before the FontCache is made, which gets no file here and has to look for one
  // itself.
  test::ScopedEnv env("MAMORI_FONT", folder.path().string());
  Log log;
  log.SetEcho(false);
  FontCache fonts(log);
  ASSERT_TRUE(fonts.file());
  EXPECT_EQ(fonts.file()->path, folder.path().string());
  EXPECT_FALSE(fonts.Available());
  ASSERT_EQ(log.Count(LogLevel::Error), 1);
  const std::string& text = log.Entries().front().text;
  // The variable's name stands between the path and the reason. The test above expects the reason
  // right after the path when the file was passed in directly.
  EXPECT_NE(text.find("\" (from MAMORI_FONT) is a folder, not a font file"), std::string::npos) << text;
}

// ---- the bounded cache of text textures --------------------------------------------

TEST(TextTextureCacheTest, DropsTheLeastRecentlyUsedPastItsBound) {
  Log log;
  log.SetEcho(false);
  FontCache fonts(log);
  ASSERT_TRUE(fonts.Available());
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
  {
    // The inner scope ends both caches before the renderer goes, because SDL_DestroyRenderer also
    // frees the renderer's textures. The pixel bound is far out of reach, so only the entry count
    // matters here.
    TextTextureCache cache(renderer, fonts, {.maxEntries = 3, .maxPixels = 1u << 30});
    int w = 0, h = 0;
    auto get = [&](const char* text) { return cache.Get(TextKey{text, 16, 0, TextHAlign::Left}, &w, &h); };
    SDL_Texture* a = get("あ");
    get("い");
    get("う");
    // Without this hit "あ" would be the oldest entry, and the next new text would drop it instead
    // of "い".
    EXPECT_EQ(get("あ"), a);  // a hit, and now the most recent
    get("え");                // drops "い", the least recently used
    EXPECT_EQ(cache.size(), 3u);
    EXPECT_EQ(get("あ"), a);
    EXPECT_GT(w, 0);

    // A different size, wrap width or alignment is another texture.
    EXPECT_NE(cache.Get(TextKey{"あ", 17, 0, TextHAlign::Left}, &w, &h), a);
    EXPECT_NE(cache.Get(TextKey{"あ", 16, 50, TextHAlign::Left}, &w, &h), a);

    // Now the pixel bound decides. Five characters at size 24 take roughly 120 x 24 = 2880 pixels,
    // so a single texture already exceeds 2000 and must still be returned.
    TextTextureCache small(renderer, fonts, {.maxEntries = 100, .maxPixels = 2000});
    for (const char* t : {"かきくけこ", "さしすせそ", "たちつてと", "なにぬねの"})
      EXPECT_NE(small.Get(TextKey{t, 24, 0, TextHAlign::Left}, &w, &h), nullptr);
    // w and h are those of the last texture, the most by which the total may pass the bound.
    EXPECT_LE(small.pixels(), 2000u + static_cast<size_t>(w * h));
    EXPECT_LT(small.size(), 4u);
  }
  // The renderer goes before the surface it draws into.
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(target);
}

}  // namespace
}  // namespace mamori

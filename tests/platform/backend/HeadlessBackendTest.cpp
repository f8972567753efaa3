/*
 * Draws command lists into a picture in memory and checks it by reading single pixels back.
 * SampleList builds one frame with many kinds of command; the fixture's backend presents it, and
 * the tests compare chosen points with worked-out colours through Near. Further tests cover what
 * surrounds a frame: its size, the state before the first Present, scaling, and saving as PNG. The
 * last part feeds unreadable and oversized images to the image cache, which has to log each
 * failure once and put a checker in the image's place.
 */
#include "platform/backend/HeadlessBackend.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <SDL.h>
#include <SDL_image.h>

#include "platform/core/Engine.h"
#include "platform/render/Screen.h"

namespace mamori {
namespace {

namespace fs = std::filesystem;
using Rgba = HeadlessBackend::Rgba;

// The same colour as the 0x102030 fill that SampleList begins with.
constexpr Rgba kBackground{16, 32, 48, 255};
constexpr Rgba kRed{255, 0, 0, 255};
constexpr Rgba kBlue{0, 0, 255, 255};
constexpr Rgba kGreen{0, 255, 0, 255};
constexpr Rgba kYellow{255, 255, 0, 255};

fs::path DataDir() { return fs::path(MAMORI_SOURCE_DIR) / "tests" / "data"; }

// Compares all four channels, alpha included. The small tolerance allows for rounding in blending
// and scaling, not for a wrong colour.
bool Near(Rgba a, Rgba b, int tolerance = 3) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance &&
         std::abs(a.a - b.a) <= tolerance;
}

std::string Show(Rgba p) {
  return "(" + std::to_string(p.r) + "," + std::to_string(p.g) + "," + std::to_string(p.b) + "," +
         std::to_string(p.a) + ")";
}

void AddQuad(DrawList& list, float x, float y, float w, float h, Color color, const std::string& image = {}) {
  DrawCommand& c = list.Add(DrawKind::Quad);
  // Clockwise from the upper left, with y growing downwards. The texture's corners follow the same
  // order, which is what turns the picture in the diamond below.
  c.corners = {glm::vec2{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
  // Only colour and image are set here; callers change uv, fill or clip afterwards on the list's
  // last command.
  c.color = color;
  c.image = image;
}

// A frame drawn at 320x240: background, a clipped fill, plain, translucent,
// textured, region and half-filled quads, a line, a clipped quad, and tinted,
// mirrored and turned textured quads.
DrawList SampleList() {
  DrawList list;
  list.width = 320;
  list.height = 240;
  list.Add(DrawKind::Fill).color = Color::Hex(0x102030);
  DrawCommand& corner = list.Add(DrawKind::Fill);
  corner.color = Color::Hex(0x00FF00);
  corner.clipped = true;
  corner.clip = {0, 0, 40, 40};

  AddQuad(list, 60, 10, 40, 40, Color::Hex(0xFF0000));
  // Half-transparent white over the background gives the mean of the two: (16 + 255) / 2 is 135.5,
  // so red comes out near 136, and likewise green near 144 and blue near 152.
  AddQuad(list, 60, 60, 40, 40, Color{1, 1, 1, 0.5f});
  AddQuad(list, 120, 10, 64, 64, Color::White(), "backend/halves.svg");
  AddQuad(list, 200, 10, 32, 32, Color::White(), "backend/halves.svg");
  list.at(list.size() - 1).uv = {0.5f, 0, 1, 1};  // the blue half only
  AddQuad(list, 240, 10, 64, 32, Color::White(), "backend/halves.svg");
  list.at(list.size() - 1).fill = 0.5f;  // the left half of the quad, showing the red half

  DrawCommand& line = list.Add(DrawKind::Line);
  // At width 6 the first segment covers y from 117 to 123, so the probe at y 121 hits it and the
  // one at y 126 misses.
  line.points = {{10, 120}, {150, 120}, {150, 170}};
  line.width = 6;
  line.color = Color::Hex(0xFFFF00);

  AddQuad(list, 200, 60, 100, 100, Color::Hex(0x0000FF));
  list.at(list.size() - 1).clipped = true;
  // The clip is x, y, width and height: only x 200 to 250 and y 60 to 110 of the 100 by 100 quad
  // may show.
  list.at(list.size() - 1).clip = {200, 60, 50, 50};

  // A quad's colour multiplies its texture: half of 255 is about 128, so pure red shows as (128,
  // 0, 0).
  const Color grey{0.5f, 0.5f, 0.5f, 1};
  AddQuad(list, 10, 185, 40, 40, grey, "backend/halves.svg");
  AddQuad(list, 60, 185, 40, 40, grey, "backend/halves.svg");
  list.at(list.size() - 1).uv = {1, 0, 0, 1};  // mirrored: blue on the left
  DrawCommand& turned = list.Add(DrawKind::Quad);  // a diamond: the square turned by 45 degrees
  // Centred on (150, 205) and reaching 28 each way. The texture's left edge runs from the top
  // point to the left one, so red fills the upper left and blue the lower right. The probe at
  // (138, 205) lies about 0.29 across the texture and the one at (162, 205) about 0.71.
  turned.corners = {glm::vec2{150, 177}, {178, 205}, {150, 233}, {122, 205}};
  turned.image = "backend/halves.svg";
  return list;
}

struct HeadlessBackendTest : ::testing::Test {
  Engine engine{EngineConfig{.seed = 1, .logEcho = false}};
  HeadlessBackend backend{engine, HeadlessDef{.width = 320, .height = 240, .assets = {.contentDir = DataDir()}}};
  // The process id keeps test processes that run at the same time out of each other's folder.
  fs::path tmp = fs::path(testing::TempDir()) / ("backend_" + std::to_string(::getpid()));

  void SetUp() override {
    // A backend that could not be made would fail each test in a confusing way, so its error is
    // shown first.
    ASSERT_EQ(backend.error(), "");
    fs::create_directories(tmp);
  }
  void TearDown() override { fs::remove_all(tmp); }
};

struct Probe {
  const char* what;
  int x, y;
  Rgba expected;
};

TEST_F(HeadlessBackendTest, DrawsEachKindOfCommandWhereAndHowItSays) {
  backend.BeginFrame();
  backend.Present(SampleList());
  // The corner probe at (152, 118) lies right of the first segment's end and above the second's
  // start, so only a mitred join covers it. The last probe, (125, 180), is inside the diamond's
  // bounding box but outside the diamond.
  const Probe probes[] = {
      {"background", 30, 150, kBackground},
      {"clipped fill inside", 20, 20, kGreen},
      {"clipped fill outside", 45, 20, kBackground},
      {"plain quad", 80, 30, kRed},
      {"translucent quad over background", 80, 80, {136, 144, 152, 255}},
      {"texture, left half", 130, 40, kRed},
      {"texture, right half", 175, 40, kBlue},
      {"uv region", 205, 25, kBlue},
      {"half fill, drawn part", 250, 25, kRed},
      {"half fill, cut part", 295, 25, kBackground},
      {"line, first segment", 80, 121, kYellow},
      {"line, beside it", 80, 126, kBackground},
      {"line, second segment", 151, 150, kYellow},
      {"line, mitred corner", 152, 118, kYellow},
      {"clipped quad inside", 220, 80, kBlue},
      {"clipped quad outside", 270, 130, kBackground},
      {"tinted texture, left", 15, 205, {128, 0, 0, 255}},
      {"tinted texture, right", 45, 205, {0, 0, 128, 255}},
      {"mirrored texture, left", 65, 205, {0, 0, 128, 255}},
      {"mirrored texture, right", 95, 205, {128, 0, 0, 255}},
      {"turned texture, left", 138, 205, kRed},
      {"turned texture, right", 162, 205, kBlue},
      {"beside the turned texture", 125, 180, kBackground},
  };
  for (const Probe& p : probes) {
    const Rgba got = backend.Pixel(p.x, p.y);
    // Goes on after a miss, so one run lists all wrong points along with the colours found.
    EXPECT_TRUE(Near(got, p.expected)) << p.what << " at " << p.x << "," << p.y << ": " << Show(got);
  }
  EXPECT_EQ(engine.log().Count(LogLevel::Error), 0);
}

TEST_F(HeadlessBackendTest, SetsTheScreenToItsSizeAndClearsEachFrame) {
  // A wrong width is put in first, so the check below proves that BeginFrame writes the size.
  engine.Service<Screen>().width = 1;
  backend.BeginFrame();
  EXPECT_EQ(engine.Service<Screen>().width, 320);
  EXPECT_EQ(engine.Service<Screen>().height, 240);

  backend.Present(SampleList());
  backend.Present(DrawList{});
  // This point was red in the frame before. An empty list leaves opaque black, so nothing carries
  // over from one Present to the next.
  EXPECT_EQ(backend.Pixel(80, 30), (Rgba{0, 0, 0, 255}));
}

TEST_F(HeadlessBackendTest, MakesNoPictureUntilOneIsPresented) {
  backend.BeginFrame();
  EXPECT_EQ(backend.surface(), nullptr) << "a run that asks for no picture pays for none";
  EXPECT_NE(backend.SavePng((tmp / "early.png").string()).error().find("nothing was drawn"), std::string::npos);
  // Asking for a pixel before there is a picture is allowed and gives a default Rgba.
  EXPECT_EQ(backend.Pixel(0, 0), Rgba{});
  backend.Present(DrawList{});
  ASSERT_NE(backend.surface(), nullptr);
  EXPECT_EQ(backend.Pixel(0, 0), (Rgba{0, 0, 0, 255}));
}

TEST_F(HeadlessBackendTest, ScalesAListBuiltForAnotherSize) {
  DrawList list;  // 1920x1080, a quad in its lower-right sixth
  // With each axis scaled on its own, x is divided by 6 and y by 4.5. The quad then covers x from
  // about 267 to 320 and y from 200 to 240, which holds (310, 230) but not (250, 140).
  AddQuad(list, 1600, 900, 320, 180, Color::Hex(0xFF0000));
  backend.Present(list);
  EXPECT_TRUE(Near(backend.Pixel(310, 230), kRed));
  EXPECT_TRUE(Near(backend.Pixel(250, 140), (Rgba{0, 0, 0, 255})));
}

TEST_F(HeadlessBackendTest, SavesThePictureAsPng) {
  backend.Present(SampleList());
  const fs::path file = tmp / "frame.png";
  ASSERT_EQ(backend.SavePng(file.string()).error(), "");

  SDL_Surface* loaded = IMG_Load(file.string().c_str());
  ASSERT_NE(loaded, nullptr) << IMG_GetError();
  EXPECT_EQ(loaded->w, 320);
  EXPECT_EQ(loaded->h, 240);
  // The file may load in another pixel layout; converting to four bytes a pixel makes the offset
  // below valid.
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  Uint32 value;
  // Pixel (80, 30), inside the plain red quad. Rows are stepped by pitch, which is in bytes and
  // may be larger than the width times four.
  SDL_memcpy(&value, static_cast<uint8_t*>(argb->pixels) + 30 * argb->pitch + 80 * 4, 4);
  Rgba p;
  SDL_GetRGBA(value, argb->format, &p.r, &p.g, &p.b, &p.a);
  EXPECT_TRUE(Near(p, kRed)) << Show(p);
  SDL_FreeSurface(argb);
  SDL_FreeSurface(loaded);
}

TEST_F(HeadlessBackendTest, ReportsAPngThatCannotBeWritten) {
  backend.Present(SampleList());
  // The parent folder does not exist, and the error has to name the full path that was asked for.
  const std::string path = (tmp / "no such folder" / "frame.png").string();
  const std::string error = backend.SavePng(path).error();
  EXPECT_NE(error.find(path), std::string::npos) << error;
}

TEST(HeadlessBackendSize, RefusesSizesItCannotMake) {
  Engine engine{EngineConfig{.seed = 1, .logEcho = false}};
  // A zero, a negative and a side one above the limit. The error must repeat the size as asked
  // for, such as "0x100".
  for (auto [w, h] : {std::pair{0, 100}, {100, -1}, {HeadlessBackend::kMaxSide + 1, 10}}) {
    HeadlessBackend backend{engine, HeadlessDef{.width = w, .height = h}};
    EXPECT_NE(backend.error().find(std::to_string(w) + "x" + std::to_string(h)), std::string::npos)
        << backend.error();
    // A backend that reported an error must still accept calls, so a caller may present before it
    // looks at the error.
    backend.Present(SampleList());  // harmless
    EXPECT_NE(backend.SavePng("unused.png").error(), "");
  }
}

// ---- images that cannot be shown -------------------------------------------------

bool IsChecker(const HeadlessBackend& backend, int x0, int y0, int w, int h) {
  // Both colours have to turn up and nothing else may: a plain black area would otherwise pass for
  // a checker.
  bool magenta = false, black = false;
  for (int y = y0; y < y0 + h; ++y)
    for (int x = x0; x < x0 + w; ++x) {
      const Rgba p = backend.Pixel(x, y);
      if (Near(p, {255, 0, 255, 255}))
        magenta = true;
      else if (Near(p, {0, 0, 0, 255}))
        black = true;
      else
        return false;
    }
  return magenta && black;
}

struct BadImage {
  const char* name;
  const char* contents;  // null: no file, a folder or a 40 MB file, as the reason says
  const char* reason;
};

TEST_F(HeadlessBackendTest, AnImageThatCannotBeReadIsNamedOnceAndDrawnAsAChecker) {
  const BadImage cases[] = {
      {"missing.svg", nullptr, "no such file"},
      {"garbage.png", "not a picture at all", "not a readable image"},
      {"garbage.svg", "<svg this is not", "not a readable SVG"},
      {"sizeless.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\"></svg>", "not a readable SVG"},
      {"empty.png", "", "empty"},
      {"folder.png", nullptr, "not a file"},
      {"huge.svg", nullptr, "bytes, more than an image may have"},  // a hole, not read
  };
  for (const BadImage& bad : cases) {
    SCOPED_TRACE(bad.name);
    const fs::path file = tmp / bad.name;
    // An empty string is not null, so "empty.png" becomes a real file of zero bytes, while
    // "missing.svg" falls through all branches and is never made.
    if (bad.contents)
      std::ofstream(file) << bad.contents;
    else if (std::string(bad.reason) == "not a file")
      fs::create_directories(file);
    else if (std::string(bad.name) == "huge.svg") {
      std::ofstream(file) << "<svg";
      // 40u << 20 is 41,943,040 bytes. The file is stretched to that size without its contents
      // being written.
      fs::resize_file(file, 40u << 20);
    }
    engine.log().Clear();

    DrawList list;
    list.width = 320;
    list.height = 240;
    AddQuad(list, 10, 10, 64, 64, Color::White(), file.string());
    // Three frames ask for the same image, yet only one error may be logged: a failure is
    // remembered, not tried again for each frame.
    for (int frame = 0; frame < 3; ++frame) backend.Present(list);

    ASSERT_EQ(engine.log().Count(LogLevel::Error), 1);
    const std::string& text = engine.log().Entries().back().text;
    EXPECT_NE(text.find(file.string()), std::string::npos) << text;
    EXPECT_NE(text.find(bad.reason), std::string::npos) << text;
    EXPECT_TRUE(IsChecker(backend, 10, 10, 64, 64));
  }
}

TEST_F(HeadlessBackendTest, ImagePathsAreRelativeToTheContentFolder) {
  EXPECT_EQ(backend.images().Resolve("backend/halves.svg"), DataDir() / "backend" / "halves.svg");
  // Shows that the file was found and read, as a wrong path would give the checker instead.
  EXPECT_FALSE(backend.images().Get("backend/halves.svg").placeholder);
  EXPECT_EQ(backend.images().Get("backend/halves.svg").surface->w, 16);
}

TEST(ImageCacheTest, RasterisesSvgAtItsSizeTimesTheScale) {
  Log log;
  log.SetEcho(false);
  ImageCache images(log, ImageCacheDef{DataDir(), 2.5f});
  const ImageCache::Image& image = images.Get("backend/halves.svg");
  ASSERT_FALSE(image.placeholder);
  // The drawing is 16 wide, and 16 times the scale of 2.5 is 40.
  EXPECT_EQ(image.surface->w, 40);
  EXPECT_EQ(image.surface->h, 40);
}

struct DeclaredSize {
  const char* attributes;  // of the root <svg>
  int width, height;       // of the raster; 0: refused
  const char* says = "";
};

// Declarations that crashed SDL_image (30,000 a side) or took gigabytes
// (20,000) are rasterised at the cache's cap; absurd ones are refused by name.
TEST_F(HeadlessBackendTest, AnSvgIsRasterisedAtMostAtTheCapWhateverItDeclares) {
  // With a cap of 64 the longer side becomes 64 and the other keeps its proportion: 20000 by 10000
  // is scaled by 64 / 20000 to 64 by 32. Sizes in inches and sizes given only by a viewBox follow
  // the same rule.
  const DeclaredSize cases[] = {
      {R"(width="30000" height="30000")", 64, 64},
      {R"(width="20000" height="10000")", 64, 32},
      {R"(viewBox="0 0 30000 30000")", 64, 64},
      {R"(width="500in" height="250in")", 64, 32},
      {R"(width="1e30" height="1e30")", 0, 0, "is not a length of at most 100000 px"},
      {R"(width="100" height="1e999")", 0, 0, "is not a length of at most 100000 px"},
      // A negative side leaked inside the rasteriser (the leak checker's run failed).
      {R"(width="100" height="-5" viewBox="0 0 100 50")", 0, 0, "its height \"-5\" is not a length above 0"},
  };
  // The last value is the cap in pixels, set low so that the expected sizes stay small and easy to
  // check.
  ImageCache images(engine.log(), ImageCacheDef{tmp, 1, 64});
  int number = 0;
  for (const DeclaredSize& c : cases) {
    SCOPED_TRACE(c.attributes);
    // A new name for each case, because one cache serves them all and would answer a repeated name
    // from memory.
    const std::string name = "declared" + std::to_string(number++) + ".svg";
    std::ofstream(tmp / name) << "<svg xmlns=\"http://www.w3.org/2000/svg\" " << c.attributes
                              << R"(><rect x="-1" y="-1" width="1e6" height="1e6" fill="#ff0000"/></svg>)";
    engine.log().Clear();
    const ImageCache::Image& image = images.Get(name);
    // Refused sizes must give the placeholder and one error that names both the file and the
    // reason.
    if (c.width == 0) {
      EXPECT_TRUE(image.placeholder);
      ASSERT_EQ(engine.log().Count(LogLevel::Error), 1);
      const std::string& text = engine.log().Entries().back().text;
      EXPECT_NE(text.find(name), std::string::npos) << text;
      EXPECT_NE(text.find(c.says), std::string::npos) << text;
      continue;
    }
    ASSERT_FALSE(image.placeholder) << engine.log().Entries().back().text;
    EXPECT_EQ(image.surface->w, c.width);
    EXPECT_EQ(image.surface->h, c.height);
    // The picture fills the raster: it was drawn at that size, not cut from a larger one.
    Uint32 corner;
    // The last pixel of the last row: for 64 by 32 that is column 63 of row 31. The red rectangle
    // reaches far past the declared sizes, so this corner must be red as well.
    SDL_memcpy(&corner, static_cast<uint8_t*>(image.surface->pixels) + (c.height - 1) * image.surface->pitch +
                            (c.width - 1) * 4, 4);
    Rgba p;
    SDL_GetRGBA(corner, image.surface->format, &p.r, &p.g, &p.b, &p.a);
    EXPECT_TRUE(Near(p, kRed, 40)) << Show(p);
  }
}

}  // namespace
}  // namespace mamori

/*
 * Checks how an SVG's declared size is read and how that size becomes a pixel size for
 * rasterising. Both tests walk a table, one row per document or size. The first feeds whole
 * documents to ReadSvgSize and expects either a width and height or a piece of an error. The
 * second builds an SvgSize by hand and passes it to SvgRasterSize, so a fault in reading can't
 * show up as one in scaling.
 */
#include "platform/backend/SvgSize.h"

#include <gtest/gtest.h>

namespace mamori {
namespace {

struct SizeCase {
  std::string svg;
  double width, height;
  std::string error = {};  // a piece of the error; empty: a size is read
};

// The XML declaration comes before the root, so the reader has to get past another tag first.
// Empty attributes leave a root with only its namespace.
std::string Svg(const std::string& attributes) {
  return "<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" " + attributes + "><rect/></svg>";
}

TEST(SvgSizeTest, ReadsTheRootsDeclarationWithUnitsAndTheViewBoxFallback) {
  // Lengths are expected in CSS pixels, 96 to the inch: 72pt, 25.4mm and 2.54cm are an inch each,
  // and 6pc is 6 * 16 = 96.
  const SizeCase cases[] = {
      {Svg(R"(width="128" height="64")"), 128, 64},
      {Svg(R"(width="128px" height=' 64px ')"), 128, 64},
      {Svg(R"(width="1in" height="72pt")"), 96, 96},
      {Svg(R"(width="25.4mm" height="2.54cm")"), 96, 96},
      {Svg(R"(width="6pc" height="1e2")"), 96, 100},
      {Svg(R"(viewBox="0 0 30 20")"), 30, 20},
      {Svg(R"(viewBox="-5,-5,30,20")"), 30, 20},
      // Relative or missing sides fall back to the viewBox's, one by one.
      {Svg(R"(width="100%" height="50%" viewBox="0 0 30 20")"), 30, 20},
      {Svg(R"(width="2em" height="40" viewBox="0 0 30 20")"), 30, 40},
      {Svg(R"(width="60" viewBox="0 0 30 20")"), 60, 20},
      // The first whole <svg> name is the root: not <svgx>, not a later nested one.
      {"<svgx width=\"1\" height=\"1\"/>" + Svg(R"(width="8" height="9")"), 8, 9},
      {Svg(R"(width="8" height="9")") + "<svg width=\"99999\" height=\"99999\"/>", 8, 9},
      {Svg(R"(width="30000" height="30000")"), 30000, 30000},
      {Svg(R"(width="100000" height="1")"), 100000, 1},
      // No size the rasteriser could use.
      {"<html></html>", 0, 0, "no <svg> element"},
      {Svg(""), 0, 0, "no <svg> element with a width and height or a viewBox"},
      {Svg(R"(width="10")"), 0, 0, "no <svg> element with a width and height"},
      // A stated side must be above zero, whatever the viewBox says.
      {Svg(R"(width="-10" height="10")"), 0, 0, R"(its width "-10" is not a length above 0)"},
      {Svg(R"(width="30" height="-5" viewBox="0 0 30 20")"), 0, 0, R"(its height "-5" is not a length above 0)"},
      {Svg(R"(width="0" viewBox="0 0 30 20")"), 0, 0, R"(its width "0" is not a length above 0)"},
      {Svg(R"(viewBox="0 0 0 20")"), 0, 0, "no <svg> element with a width and height"},
      {Svg(R"(viewBox="0 0 x 20")"), 0, 0, "no <svg> element with a width and height"},
      // Absurd declarations are named, not rendered.
      {Svg(R"(width="100001" height="1")"), 0, 0, R"(its width "100001" is not a length of at most 100000 px)"},
      {Svg(R"(width="1" height="1e30")"), 0, 0, R"(its height "1e30" is not a length of at most 100000 px)"},
      {Svg(R"(width="1e999" height="1")"), 0, 0, R"(its width "1e999" is not a length of at most)"},
      {Svg(R"(width="inf" height="1")"), 0, 0, R"(its width "inf" is not a length of at most)"},
      {Svg(R"(width="nan" height="1")"), 0, 0, R"(its width "nan" is not a length of at most)"},
      {Svg(R"(width="2000in" height="1")"), 0, 0, R"(its width "2000in" is not a length of at most)"},
      {Svg(R"(viewBox="0 0 1e30 1e30")"), 0, 0, R"(its viewBox width "0 0 1e30 1e30" is not a length of at most)"},
  };
  for (const SizeCase& c : cases) {
    SCOPED_TRACE(c.svg);
    const SvgSize size = ReadSvgSize(c.svg);
    // Error rows skip the size checks, so their 0, 0 is only filler. The text is matched as a
    // piece, which lets a row give just the start of a longer message.
    if (!c.error.empty()) {
      EXPECT_NE(size.error.find(c.error), std::string::npos) << size.error;
      continue;
    }
    ASSERT_TRUE(size.ok()) << size.error;
    // The tolerance absorbs floating-point rounding in unit conversions such as 25.4mm to 96.
    EXPECT_NEAR(size.width, c.width, 1e-9);
    EXPECT_NEAR(size.height, c.height, 1e-9);
  }
}

struct RasterCase {
  double width, height, scale;
  int maxSide;
  int rasterWidth, rasterHeight;
};

TEST(SvgSizeTest, RastersAtTheScaledSizeShrunkToFitKeepingTheShape) {
  // The limit applies to the longer side and the other follows in proportion: 20000x10000 under
  // 256 is scaled by 0.0128 to 256x128. The scale comes first: 3000x1500 at 2 is 6000x3000, then
  // shrinks to 4096x2048.
  const RasterCase cases[] = {
      {16, 16, 1, 4096, 16, 16},
      {16, 16, 2.5, 4096, 40, 40},
      {16.2, 9.5, 1, 4096, 17, 10},  // whole pixels up
      {30000, 30000, 1, 4096, 4096, 4096},
      {20000, 10000, 1, 256, 256, 128},
      {100000, 1, 1, 4096, 4096, 1},  // never below one pixel
      {0.01, 0.01, 1, 4096, 1, 1},
      {3000, 1500, 2, 4096, 4096, 2048},
  };
  for (const RasterCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " *" + std::to_string(c.scale));
    const PixelSize raster = SvgRasterSize(SvgSize{c.width, c.height, {}}, c.scale, c.maxSide);
    EXPECT_EQ(raster.width, c.rasterWidth);
    EXPECT_EQ(raster.height, c.rasterHeight);
  }
}

}  // namespace
}  // namespace mamori

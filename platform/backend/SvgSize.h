#pragma once
// The size an SVG file declares on its root element, read before any
// rasteriser sees the file, and the pixel size it is rasterised at. Pure.
#include <string>
#include <string_view>

namespace mamori {

// Beyond this a declaration is a broken or hostile file, not art.
inline constexpr double kMaxSvgDeclaredSide = 100'000;

struct SvgSize {
  double width = 0, height = 0;  // CSS pixels (96 per inch)
  std::string error;             // why there is no usable size; empty when there is
  bool ok() const { return error.empty(); }
};

// From the root <svg>'s width and height (px, pt, pc, mm, cm, in or none), each
// falling back to the viewBox's when absent or relative (%, em, ex); a stated
// side of zero or below is an error.
SvgSize ReadSvgSize(std::string_view text);

struct PixelSize {
  int width = 0, height = 0;
};

// `size` times `scale`, shrunk to fit `maxSide` on both sides keeping its
// shape, each side at least 1. `size` is ok().
PixelSize SvgRasterSize(const SvgSize& size, double scale, int maxSide);

}  // namespace mamori

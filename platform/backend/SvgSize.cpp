#include "platform/backend/SvgSize.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "platform/core/Quote.h"

namespace mamori {
namespace {

// The cast matters because isspace is undefined for negative values, which bytes of UTF-8 text can
// be where char is signed.
bool IsSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

// The value of attribute `name` inside one start tag, or empty.
std::string_view Attribute(std::string_view tag, std::string_view name) {
  // Each occurrence is tried until one is a whole attribute name: in "stroke-width" the match
  // follows a hyphen, not a space, and is passed over.
  for (size_t at = tag.find(name); at != std::string_view::npos; at = tag.find(name, at + 1)) {
    const bool wordStart = at > 0 && IsSpace(tag[at - 1]);
    size_t i = at + name.size();
    while (i < tag.size() && IsSpace(tag[i])) ++i;
    if (!wordStart || i >= tag.size() || tag[i] != '=') continue;
    ++i;
    while (i < tag.size() && IsSpace(tag[i])) ++i;
    if (i >= tag.size() || (tag[i] != '"' && tag[i] != '\'')) continue;
    const size_t end = tag.find(tag[i], i + 1);
    if (end == std::string_view::npos) return {};
    // A view into the caller's text, valid only while that text is.
    return tag.substr(i + 1, end - i - 1);
  }
  return {};
}

// The root element's start tag: the first "<svg" that is a whole name.
std::string_view RootTag(std::string_view text) {
  for (size_t open = text.find("<svg"); open != std::string_view::npos; open = text.find("<svg", open + 1)) {
    const size_t after = open + 4;
    // A longer name such as "<svgfoo" is not the root, so the search goes on.
    if (after < text.size() && !IsSpace(text[after]) && text[after] != '>' && text[after] != '/') continue;
    const size_t close = text.find('>', after);
    if (close == std::string_view::npos) return {};
    return text.substr(open, close - open);
  }
  return {};
}

// Pixels per unit at 96 per inch, as the rasteriser counts them; units it does
// not know count as pixels there too. Zero for relative units.
double UnitPixels(std::string_view unit) {
  while (!unit.empty() && IsSpace(unit.back())) unit.remove_suffix(1);
  // Relative units have no size of their own; the zero makes Length report the side as not
  // declared.
  if (unit.starts_with("%") || unit.starts_with("em") || unit.starts_with("ex")) return 0;
  // 72pt is one inch and so 96 pixels, as is 25.4mm below.
  if (unit.starts_with("pt")) return 96.0 / 72;
  if (unit.starts_with("pc")) return 16;
  if (unit.starts_with("mm")) return 96 / 25.4;
  if (unit.starts_with("cm")) return 96 / 2.54;
  if (unit.starts_with("in")) return 96;
  return 1;
}

// A side in pixels, or nullopt where the declaration gives none (absent,
// relative, zero or below); `error` is set where it is absurd.
std::optional<double> Side(const char* what, double pixels, std::string_view text, std::string& error) {
  // Infinity and not-a-number are caught here, so a number too large for a double ends as an error
  // and not as a size.
  if (!std::isfinite(pixels) || pixels > kMaxSvgDeclaredSide) {
    char limit[32];
    std::snprintf(limit, sizeof limit, "%.0f", kMaxSvgDeclaredSide);
    error = std::string("its ") + what + " " + Quote(text) + " is not a length of at most " + limit + " px";
    return std::nullopt;
  }
  if (!(pixels > 0)) return std::nullopt;
  return pixels;
}

// A side the file states outright must be a length above zero: the
// rasteriser trusts it, whatever the viewBox says (a negative one leaks inside it).
std::optional<double> StatedSide(const char* what, double pixels, std::string_view text, std::string& error) {
  if (!(pixels > 0) && std::isfinite(pixels)) {
    error = std::string("its ") + what + " " + Quote(text) + " is not a length above 0";
    return std::nullopt;
  }
  return Side(what, pixels, text, error);
}

std::optional<double> Length(const char* what, std::string_view text, std::string& error) {
  if (text.empty()) return std::nullopt;
  const std::string s(text);
  char* end = nullptr;
  const double value = std::strtod(s.c_str(), &end);
  if (end == s.c_str()) return std::nullopt;
  const double perUnit = UnitPixels(std::string_view(end));
  if (perUnit == 0) return std::nullopt;
  return StatedSide(what, value * perUnit, text, error);
}

}  // namespace

SvgSize ReadSvgSize(std::string_view text) {
  SvgSize size;
  const std::string_view tag = RootTag(text);
  if (tag.empty()) {
    size.error = "no <svg> element";
    return size;
  }
  std::string& error = size.error;
  // `error` refers to size.error, so a message set by a helper is already in the result when it is
  // returned early.
  std::optional<double> width = Length("width", Attribute(tag, "width"), error);
  if (!error.empty()) return size;
  std::optional<double> height = Length("height", Attribute(tag, "height"), error);
  if (!error.empty()) return size;

  const std::string_view boxText = Attribute(tag, "viewBox");
  std::string box(boxText);
  std::replace(box.begin(), box.end(), ',', ' ');
  double minX = 0, minY = 0, boxW = 0, boxH = 0;
  if (!width || !height) {
    // The numbers may be parted by commas or spaces, and all four must be there. Only the missing
    // side is taken: a width of 48 with the box "0 0 24 24" gives 48x24.
    if (std::sscanf(box.c_str(), "%lf %lf %lf %lf", &minX, &minY, &boxW, &boxH) == 4) {
      if (!width) width = Side("viewBox width", boxW, boxText, error);
      if (!error.empty()) return size;
      if (!height) height = Side("viewBox height", boxH, boxText, error);
      if (!error.empty()) return size;
    }
  }
  if (!width || !height) {
    error = "no <svg> element with a width and height or a viewBox";
    return size;
  }
  size.width = *width;
  size.height = *height;
  return size;
}

PixelSize SvgRasterSize(const SvgSize& size, double scale, int maxSide) {
  double w = size.width * scale, h = size.height * scale;
  const double longer = std::max(w, h);
  if (longer > maxSide) {
    // Both sides shrink by the same factor, which keeps the shape: 8000x2000 with a limit of 4096
    // becomes 4096x1024.
    w *= maxSide / longer;
    h *= maxSide / longer;
  }
  // Whole pixels up, as the rasteriser rounds, less float noise (40.000001 stays 40).
  auto side = [maxSide](double v) {
    v = std::ceil(v - 1e-4);
    // A very thin image keeps at least one pixel a side, and a value that is not a number also
    // ends as 1. The upper test stops rounding from going past the limit.
    return !(v >= 1) ? 1 : v > maxSide ? maxSide : static_cast<int>(v);
  };
  return {side(w), side(h)};
}

}  // namespace mamori

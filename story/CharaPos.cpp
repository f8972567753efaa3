/*
 * Keeps the place and the name of each stage position in one table and answers lookups in both
 * directions. The rows stand in the enumerators' order, since a position's number is used directly
 * as its index.
 */
#include "story/CharaPos.h"

#include <array>

namespace mamori {
namespace {

struct Row {
  std::string_view name;
  CharaPlace place;
};

const std::array<Row, kCharaPosCount> kRows = {{
    {"Center", {0, {0, 0, 0}}},
    {"Left", {1, {-400, 0, 0}}},
    {"LeftInside", {2, {-150, 0, 0}}},
    {"Right", {3, {400, 0, 0}}},
    {"RightInside", {4, {150, 0, 0}}},
}};

}  // namespace

std::optional<CharaPlace> PlaceOf(CharaPos pos) {
  const auto i = static_cast<int32_t>(pos);
  // A cast can make a CharaPos of any int32_t, so both ends are tested before the table is
  // indexed.
  if (i < 0 || i >= kCharaPosCount) return std::nullopt;
  return kRows[static_cast<size_t>(i)].place;
}

std::string_view CharaPosName(CharaPos pos) {
  const auto i = static_cast<int32_t>(pos);
  return i >= 0 && i < kCharaPosCount ? kRows[static_cast<size_t>(i)].name : std::string_view{};
}

std::optional<CharaPos> CharaPosFromName(std::string_view name) {
  for (size_t i = 0; i < kRows.size(); ++i)
    if (kRows[i].name == name) return static_cast<CharaPos>(i);
  return std::nullopt;
}

}  // namespace mamori

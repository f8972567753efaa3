#pragma once
// Where a character stands on a story page: which of the player's five
// character roots it goes under and how far from that root's centre.
// A plain value type.
#include <cstdint>
#include <optional>
#include <string_view>

#include <glm/vec3.hpp>

namespace mamori {

enum class CharaPos : int32_t {
  Center = 0,
  Left = 1,
  LeftInside = 2,
  Right = 3,
  RightInside = 4,
};

inline constexpr int kCharaPosCount = 5;

struct CharaPlace {
  int root;               // index into the player's character roots
  glm::vec3 localPosition;
};

// Nothing for a value outside the enumeration: such a character is placed nowhere.
std::optional<CharaPlace> PlaceOf(CharaPos pos);
std::string_view CharaPosName(CharaPos pos);
std::optional<CharaPos> CharaPosFromName(std::string_view name);

}  // namespace mamori

#pragma once
// The rank of a cleared stage, S best to D worst, stored as its integer value.
// Shared by the battle, stage select and the save data; a plain value type.
#include <optional>
#include <string_view>

namespace mamori {

enum class ClearRank { S = 0, A = 1, B = 2, C = 3, D = 4 };

constexpr char ClearRankLetter(ClearRank rank) {
  switch (rank) {
    case ClearRank::S: return 'S';
    case ClearRank::A: return 'A';
    case ClearRank::B: return 'B';
    case ClearRank::C: return 'C';
    case ClearRank::D: return 'D';
  }
  return '?';
}

// The rank of a stored integer; nullopt outside 0..4.
constexpr std::optional<ClearRank> ClearRankFromValue(long long value) {
  if (value < 0 || value > 4) return std::nullopt;
  return static_cast<ClearRank>(value);
}

// "S", "A", "B", "C", "D" (either case); nullopt for anything else.
constexpr std::optional<ClearRank> ClearRankFromLetter(std::string_view text) {
  if (text.size() != 1) return std::nullopt;
  switch (text[0]) {
    case 'S': case 's': return ClearRank::S;
    case 'A': case 'a': return ClearRank::A;
    case 'B': case 'b': return ClearRank::B;
    case 'C': case 'c': return ClearRank::C;
    case 'D': case 'd': return ClearRank::D;
    default: return std::nullopt;
  }
}

}  // namespace mamori

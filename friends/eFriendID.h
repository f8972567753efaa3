#pragma once
// The six friend kinds. The value indexes every per-kind array; the
// enumerator's name ("Friend001" .. "Friend006") is the kind's level key in
// the save data and the name of its parameter file. A plain value type.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace mamori {

enum class eFriendID : int32_t {
  Friend001 = 0,
  Friend002 = 1,
  Friend003 = 2,
  Friend004 = 3,
  Friend005 = 4,
  Friend006 = 5,
};

inline constexpr int kFriendKindCount = 6;

inline constexpr std::array<eFriendID, kFriendKindCount> kAllFriendIDs{
    eFriendID::Friend001, eFriendID::Friend002, eFriendID::Friend003,
    eFriendID::Friend004, eFriendID::Friend005, eFriendID::Friend006};

// "Friend001" for kind 0 .. "Friend006" for kind 5; empty for a value outside them.
constexpr std::string_view FriendIDName(eFriendID id) {
  switch (id) {
    case eFriendID::Friend001: return "Friend001";
    case eFriendID::Friend002: return "Friend002";
    case eFriendID::Friend003: return "Friend003";
    case eFriendID::Friend004: return "Friend004";
    case eFriendID::Friend005: return "Friend005";
    case eFriendID::Friend006: return "Friend006";
  }
  return {};
}

// The kind of an enumerator's name, exactly as written; nullopt for anything else.
constexpr std::optional<eFriendID> FriendIDFromName(std::string_view name) {
  for (eFriendID id : kAllFriendIDs)
    if (FriendIDName(id) == name) return id;
  return std::nullopt;
}

constexpr size_t FriendIndex(eFriendID id) { return static_cast<size_t>(id); }

}  // namespace mamori

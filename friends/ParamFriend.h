#pragma once
// One friend kind's authored parameters: name, attack radius, interval and
// power, price, the placed-friend template, hit effects, shot visuals and the
// level-up room's texts. Read-only at run time; templates are resource paths.
#include <filesystem>
#include <string>
#include <vector>

#include "friends/eFriendID.h"

namespace mamori {

struct ParamFriend {
  eFriendID m_id = eFriendID::Friend001;
  std::string m_name;
  float m_atkRadius = 3;  // world units, measured from the friend's shot object
  float m_atkRate = 1;    // seconds of game time between two target searches
  float m_atkPower = 10;  // damage of one shot at level 1
  int m_cost = 100;       // price of placing one; also the base of the enhancement price
  std::string m_friendPrefab;
  std::vector<std::string> m_effects;  // one picked at random per shot; may be empty
  std::string m_trajectory;            // thrown-shot template; empty: none
  std::string m_trajectoryRazer;       // beam template; empty: none
  float m_trajectoryRazerDestroyTime = 0;
  std::string m_description;
  std::string m_specialSkillName;
  std::string m_specialSkillDescription;
};

// Sane bounds of the authored numbers, checked at load.
inline constexpr float kMaxAtkRadius = 50;
inline constexpr float kMaxAtkRate = 60;
inline constexpr float kMaxAtkPower = 1'000'000;
inline constexpr int kMaxFriendCost = 1'000'000;
inline constexpr float kMaxBeamLifetime = 10;

// Reads one kind's file. Throws DataError naming the file and the field when
// the file is missing, is not JSON, or a field is absent, of the wrong type or
// out of range.
ParamFriend LoadParamFriend(const std::filesystem::path& file);

// The kind's file in a folder, <folder>/Friend001.json for Friend001; it must
// describe the kind it is named after. Throws DataError as above.
ParamFriend LoadFriendKind(const std::filesystem::path& folder, eFriendID id);

}  // namespace mamori

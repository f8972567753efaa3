/*
 * Turns a friend kind's JSON file into a ParamFriend, checking values as they are read so that a
 * bad one ends the load with the field named. LoadFriendKind derives the path from the kind, hands
 * it to LoadParamFriend and then compares the kind found inside with the one asked for. The checks
 * count on r.Fail not returning, since the code after them uses the value as valid.
 */
#include "friends/ParamFriend.h"

#include <algorithm>
#include <iterator>
#include <sstream>
#include <string_view>

#include "platform/core/DataReader.h"
#include "platform/core/Quote.h"

namespace mamori {
namespace {

// Stream formatting drops trailing zeros: 50 appears in a message as "50", where std::to_string
// would give "50.000000".
std::string Num(float v) {
  std::ostringstream out;
  out << v;
  return out.str();
}

// With loOpen the lower bound itself is refused: a radius or interval of 0 fails, while a power of
// 0 passes. The upper bound is always allowed.
float FloatIn(const DataReader& r, const char* key, float lo, float hi, bool loOpen) {
  const float v = r.Float(key);
  // Written as negated comparisons so that a NaN, for which every ordering test is false, counts
  // as too low and is refused.
  const bool low = loOpen ? !(v > lo) : !(v >= lo);
  if (low || v > hi)
    r.Fail("must be " + std::string(loOpen ? "above " : "at least ") + Num(lo) + " and at most " + Num(hi), key);
  return v;
}

// Every field of the asset; anything else is a misspelt one, which would
// otherwise read as "none" for the optional shots.
constexpr std::string_view kFields[] = {"m_id",
                                        "m_name",
                                        "m_atkRadius",
                                        "m_atkRate",
                                        "m_atkPower",
                                        "m_cost",
                                        "m_friendPrefab",
                                        "m_effects",
                                        "m_trajectory",
                                        "m_trajectoryRazer",
                                        "m_trajectoryRazerDestroyTime",
                                        "m_description",
                                        "m_specialSkillName",
                                        "m_specialSkillDescription"};

}  // namespace

ParamFriend LoadParamFriend(const std::filesystem::path& file) {
  const nlohmann::json json = DataReader::ParseFile(file);
  DataReader r(file.string(), json);
  r.OnlyFields(kFields);
  ParamFriend p;
  const std::string id = r.String("m_id");
  const auto kind = FriendIDFromName(id);
  // The name has to match exactly, so "friend001" is refused; the dereference below needs this
  // check first.
  if (!kind) r.Fail("unknown kind " + Quote(id) + " (Friend001 to Friend006)", "m_id");
  p.m_id = *kind;
  p.m_name = r.String("m_name");
  if (p.m_name.empty()) r.Fail("must not be empty", "m_name");
  p.m_atkRadius = FloatIn(r, "m_atkRadius", 0, kMaxAtkRadius, true);
  p.m_atkRate = FloatIn(r, "m_atkRate", 0, kMaxAtkRate, true);
  p.m_atkPower = FloatIn(r, "m_atkPower", 0, kMaxAtkPower, false);
  p.m_cost = r.Int("m_cost");
  if (p.m_cost < 0 || p.m_cost > kMaxFriendCost)
    r.Fail("must be from 0 to " + std::to_string(kMaxFriendCost), "m_cost");
  p.m_friendPrefab = r.String("m_friendPrefab");
  if (p.m_friendPrefab.empty()) r.Fail("must name a template", "m_friendPrefab");
  const DataReader effects = r.Child("m_effects");
  // An empty list is valid and leaves the kind without hit effects. Errors go through r with the
  // index in the field name, so a bad third entry is reported as m_effects[2].
  for (size_t i = 0; i < effects.ArraySize(); ++i) {
    const nlohmann::json& e = effects.Element(i).node();
    const std::string at = "m_effects[" + std::to_string(i) + "]";
    if (!e.is_string() || e.get<std::string>().empty()) r.Fail("expected a template's path", at);
    p.m_effects.push_back(e.get<std::string>());
  }
  p.m_trajectory = r.String("m_trajectory", "");  // absent or null: none
  p.m_trajectoryRazer = r.String("m_trajectoryRazer", "");
  p.m_trajectoryRazerDestroyTime = r.Float("m_trajectoryRazerDestroyTime", 0);
  if (p.m_trajectoryRazerDestroyTime < 0 || p.m_trajectoryRazerDestroyTime > kMaxBeamLifetime)
    r.Fail("must be from 0 to " + Num(kMaxBeamLifetime), "m_trajectoryRazerDestroyTime");
  // An absent lifetime reads as 0 and passes the range check, which is fine without a beam. With
  // one, the value is the delay before the beam object is destroyed, so 0 would leave it no time
  // on screen.
  if (!p.m_trajectoryRazer.empty() && !(p.m_trajectoryRazerDestroyTime > 0))
    r.Fail("must be above 0 when m_trajectoryRazer is set", "m_trajectoryRazerDestroyTime");
  p.m_description = r.String("m_description");
  p.m_specialSkillName = r.String("m_specialSkillName");
  p.m_specialSkillDescription = r.String("m_specialSkillDescription");
  return p;
}

ParamFriend LoadFriendKind(const std::filesystem::path& folder, eFriendID id) {
  const std::filesystem::path file = folder / (std::string(FriendIDName(id)) + ".json");
  ParamFriend p = LoadParamFriend(file);
  // ParamFriendTable files an asset under its m_id, so a Friend002.json that says Friend003 would
  // take the other kind's slot and leave its own null.
  if (p.m_id != id)
    throw DataError(file.string() + ": field m_id: " + Quote(FriendIDName(p.m_id)) + " differs from the file's name " +
                    Quote(FriendIDName(id)));
  return p;
}

}  // namespace mamori

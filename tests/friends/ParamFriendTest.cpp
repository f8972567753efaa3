/*
 * Loads friend kinds from JSON and checks both the good and the bad outcome. LoadFriendKind reads
 * one kind and throws a DataError naming the file and field, while the register functions go
 * through the kinds, log what is wrong and carry on. The shipped files are therefore checked both
 * ways, and the damaged ones are derived from them in temporary folders, leaving the shipped
 * content untouched.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>
#include <tuple>

#include "content/Content.h"
#include "content/FriendTemplates.h"
#include "friends/ParamFriend.h"
#include "friends/ParamFriendTable.h"
#include "platform/core/DataReader.h"
#include "platform/core/Engine.h"
#include "tests/support/TempFolder.h"

namespace mamori {
namespace {
using namespace mamori::test;

// Built from the source directory, so the tests find the content whatever folder they are started
// in.
std::filesystem::path ShippedFolder() {
  return std::filesystem::path(MAMORI_SOURCE_DIR) / "content" / kFriendDataFolder;
}

TEST(ParamFriendTest, EveryShippedKindLoadsAndNamesTemplatesThatExist) {
  Engine engine{EngineConfig{.seed = 1, .logEcho = false}};
  RegisterContent(engine, std::filesystem::path(MAMORI_SOURCE_DIR) / "content");
  // Registration reports a bad kind in the log instead of throwing, so without this loop a broken
  // shipped file would show up only indirectly.
  for (const LogEntry& e : engine.log().Entries()) EXPECT_NE(e.level, LogLevel::Error) << e.text;
  // Equal tunings collapse into one entry, so the size reaches 6 only if no two kinds share
  // radius, rate, power and cost together.
  std::set<std::tuple<float, float, float, int>> tunings;
  int thrown = 0, beams = 0;
  for (eFriendID id : kAllFriendIDs) {
    SCOPED_TRACE(FriendIDName(id));
    ParamFriend p;
    ASSERT_NO_THROW(p = LoadFriendKind(ShippedFolder(), id));
    EXPECT_EQ(p.m_id, id);
    EXPECT_FALSE(p.m_description.empty());
    EXPECT_FALSE(p.m_specialSkillName.empty());
    EXPECT_FALSE(p.m_specialSkillDescription.empty());
    EXPECT_TRUE(engine.resources().Has(p.m_friendPrefab));
    EXPECT_FALSE(p.m_effects.empty());
    EXPECT_TRUE(!p.m_trajectory.empty() || !p.m_trajectoryRazer.empty()) << "every kind shows its shot";
    // A kind with both a thrown shot and a beam counts in both totals.
    thrown += !p.m_trajectory.empty();
    beams += !p.m_trajectoryRazer.empty();
    tunings.insert({p.m_atkRadius, p.m_atkRate, p.m_atkPower, p.m_cost});
    // The table was filled by the registration above, so this compares its record with one loaded
    // separately from the same file.
    const auto& kept = engine.Service<ParamFriendTable>().Get(id);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->m_atkPower, p.m_atkPower);
  }
  EXPECT_EQ(tunings.size(), 6u) << "six kinds that play differently";
  EXPECT_GE(thrown, 1);
  EXPECT_GE(beams, 1);
}

// Friend001's shipped file with one change, written as Friend001.json of a fresh folder.
struct BrokenKind {
  const char* what;
  // Edits a copy of the good record in place.
  std::function<void(nlohmann::json&)> change;
  // A part of the expected message, matched as a substring, so the wording after it is left open.
  const char* field;
};

// Each case damages one aspect of a record that otherwise loads, so the error can come only from
// that change. The message has to hold both the full path of the file and the case's field text.
TEST(ParamFriendTest, ABrokenFileNamesTheFileAndTheField) {
  const nlohmann::json good = DataReader::ParseFile(ShippedFolder() / "Friend001.json");
  const BrokenKind cases[] = {
      {"no id", [](nlohmann::json& j) { j.erase("m_id"); }, "field m_id: missing"},
      {"unknown id", [](nlohmann::json& j) { j["m_id"] = "Friend007"; }, "field m_id: unknown kind \"Friend007\""},
      {"id of another kind", [](nlohmann::json& j) { j["m_id"] = "Friend002"; }, "field m_id: \"Friend002\" differs"},
      {"radius a text", [](nlohmann::json& j) { j["m_atkRadius"] = "3"; }, "field m_atkRadius: expected a number"},
      {"radius 0", [](nlohmann::json& j) { j["m_atkRadius"] = 0; }, "field m_atkRadius: must be above 0"},
      {"radius huge", [](nlohmann::json& j) { j["m_atkRadius"] = 1e6; }, "field m_atkRadius: must be above 0"},
      {"interval 0", [](nlohmann::json& j) { j["m_atkRate"] = 0; }, "field m_atkRate: must be above 0"},
      {"power negative", [](nlohmann::json& j) { j["m_atkPower"] = -1; }, "field m_atkPower: must be at least 0"},
      {"price fractional", [](nlohmann::json& j) { j["m_cost"] = 10.5; }, "field m_cost: expected a whole number"},
      {"price negative", [](nlohmann::json& j) { j["m_cost"] = -5; }, "field m_cost: must be from 0"},
      {"no template", [](nlohmann::json& j) { j["m_friendPrefab"] = ""; }, "field m_friendPrefab: must name"},
      {"effects not a list", [](nlohmann::json& j) { j["m_effects"] = "Effects/Hit_Star"; },
       "field m_effects: expected an array"},
      {"effect a number", [](nlohmann::json& j) { j["m_effects"][1] = 3; }, "field m_effects[1]: expected"},
      {"beam without lifetime",
       [](nlohmann::json& j) {
         // The beam is named along with the zero lifetime, so the case does not depend on whether
         // the shipped record has a beam.
         j["m_trajectoryRazer"] = "Trajectory/WaterBeam";
         j["m_trajectoryRazerDestroyTime"] = 0;
       },
       "field m_trajectoryRazerDestroyTime: must be above 0"},
      {"no description", [](nlohmann::json& j) { j.erase("m_description"); }, "field m_description: missing"},
      {"misspelt field", [](nlohmann::json& j) { j["m_trajectroy"] = "Trajectory/Yarn"; },
       "field m_trajectroy: unknown field (this record has m_id, m_name"},
      {"not an object", [](nlohmann::json& j) { j = nlohmann::json::array(); },
       "field (top level): expected an object"},
  };
  for (const BrokenKind& c : cases) {
    SCOPED_TRACE(c.what);
    // A new folder for each case holds nothing but Friend001.json, which is enough because only
    // that kind is loaded.
    TempFolder folder;
    nlohmann::json j = good;
    c.change(j);
    WriteBytes(folder.path() / "Friend001.json", j.dump());
    try {
      LoadFriendKind(folder.path(), eFriendID::Friend001);
      // Reached only when nothing was thrown. An exception of another type passes the catch below
      // and fails the test through gtest.
      ADD_FAILURE() << "loaded";
    } catch (const DataError& e) {
      const std::string message = e.what();
      EXPECT_NE(message.find((folder.path() / "Friend001.json").string()), std::string::npos) << message;
      EXPECT_NE(message.find(c.field), std::string::npos) << message;
    }
  }
}

TEST(ParamFriendTest, AKindNamingAMissingTemplateIsLeftOutAndTheOthersLoad) {
  TempFolder folder;
  for (eFriendID id : kAllFriendIDs) {
    const std::string name = std::string(FriendIDName(id)) + ".json";
    nlohmann::json j = DataReader::ParseFile(ShippedFolder() / name);
    // Two strings in braces become a JSON array, so the unknown effect sits at index 1, the index
    // the message must give.
    if (id == eFriendID::Friend004) j["m_effects"] = {"Effects/Hit_Star", "Effects/NoSuchEffect"};
    if (id == eFriendID::Friend005) continue;  // no file at all
    WriteBytes(folder.path() / name, j.dump());
  }
  Engine engine{EngineConfig{.seed = 1, .logEcho = false}};
  RegisterFriendContent(engine, folder.path());
  std::vector<std::string> errors;
  for (const LogEntry& e : engine.log().Entries())
    if (e.level == LogLevel::Error) errors.push_back(e.text);
  // The size must hold before errors[0] and errors[1] are read. The errors come in the order of
  // the kinds, Friend004 before Friend005.
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_NE(errors[0].find("Friend004.json: field m_effects[1]: no template \"Effects/NoSuchEffect\""),
            std::string::npos)
      << errors[0];
  EXPECT_NE(errors[1].find("Friend005.json: file not found"), std::string::npos) << errors[1];
  ParamFriendTable& table = engine.Service<ParamFriendTable>();
  for (eFriendID id : kAllFriendIDs) {
    const bool broken = id == eFriendID::Friend004 || id == eFriendID::Friend005;
    // Comparing with the flag checks both directions: a broken kind has no record, and an intact
    // one must have it.
    EXPECT_EQ(table.Get(id) == nullptr, broken) << FriendIDName(id);
    // The template follows the record, so a kind that was left out cannot be placed by its path
    // either.
    EXPECT_EQ(engine.resources().Has("Friend/" + std::string(FriendIDName(id))), !broken) << FriendIDName(id);
  }
}

}  // namespace
}  // namespace mamori

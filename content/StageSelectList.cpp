/*
 * Reads the stage list from JSON and stops at the first field that breaks a rule, so a returned
 * list has passed all the checks here. Whether the scenes exist is a separate step, since only the
 * caller can answer that.
 */
#include "content/StageSelectList.h"

#include <set>

#include "platform/core/DataReader.h"
#include "platform/core/Quote.h"

namespace mamori {

StageSelectList LoadStageSelectList(const std::filesystem::path& file) {
  const nlohmann::json json = DataReader::ParseFile(file);
  const DataReader r(file.string(), json);
  r.OnlyFields({"firstStage", "stages"});
  StageSelectList list;
  list.firstStage = r.String("firstStage");
  const DataReader entries = r.Child("stages");
  const size_t n = entries.ArraySize(kMaxStageSelectEntries, "entries");
  if (n == 0) entries.Fail("needs at least one entry");
  std::set<std::string> names;
  bool firstStageListed = false;
  for (size_t i = 0; i < n; ++i) {
    const DataReader e = entries.Element(i);
    e.OnlyFields({"name", "m_isFirstScenario", "m_titleString", "m_stageNumStr"});
    StageSelectEntry& entry = list.entries.emplace_back();
    entry.name = e.String("name");
    if (entry.name.empty()) e.Fail("must name a scene", "name");
    // Covers the first scenario as well as the stages, because the name is also the key of the
    // save entries.
    if (!names.insert(entry.name).second) e.Fail(Quote(entry.name) + " is listed twice", "name");
    entry.m_isFirstScenario = e.Bool("m_isFirstScenario", false);
    entry.m_titleString = e.String("m_titleString");
    if (entry.m_titleString.empty()) e.Fail("must not be empty", "m_titleString");
    // Optional while reading, so that the first scenario can leave it out; for a stage, the check
    // below tells an empty number from a missing one.
    entry.m_stageNumStr = e.String("m_stageNumStr", "");
    if (!entry.m_isFirstScenario && entry.m_stageNumStr.empty())
      e.Fail(e.Has("m_stageNumStr") ? "must not be empty" : "missing", "m_stageNumStr");
    if (!entry.m_isFirstScenario && entry.name == list.firstStage) firstStageListed = true;
  }
  // Can be judged only after the loop, as the first stage may stand anywhere in the list. An empty
  // firstStage ends here too, since no entry has an empty name.
  if (!firstStageListed) r.Fail(Quote(list.firstStage) + " is not a stage of the list", "firstStage");
  return list;
}

void CheckListedScenes(const StageSelectList& list, const std::filesystem::path& file,
                       const std::function<bool(const std::string&)>& sceneExists) {
  for (size_t i = 0; i < list.entries.size(); ++i) {
    const StageSelectEntry& e = list.entries[i];
    if (e.m_isFirstScenario || sceneExists(e.name)) continue;
    throw DataError(file.string() + ": field stages[" + std::to_string(i) + "].name: " + Quote(e.name) +
                    " is not a scene of the game");
  }
}

}  // namespace mamori

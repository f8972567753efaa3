/*
 * Follows unlock names from one stage file to the next to build the main order. The walk stops at
 * an empty name, a missing file, a repeated name or a file that fails to load, and keeps the
 * stages found until then. Secret names can be judged only against the finished order, so a second
 * pass clears those that belong to it.
 */
#include "app/StageChain.h"

#include <algorithm>
#include <set>

#include "battle/StageData.h"
#include "platform/core/DataReader.h"
#include "platform/core/Quote.h"

namespace mamori {

bool StageChain::InMainOrder(const std::string& name) const {
  return std::any_of(stages.begin(), stages.end(), [&](const ChainStage& s) { return s.name == name; });
}

std::vector<std::string> StageChain::SecretStages() const {
  std::vector<std::string> names;
  for (const ChainStage& s : stages)
    if (!s.secret.empty() && !InMainOrder(s.secret) && std::find(names.begin(), names.end(), s.secret) == names.end())
      names.push_back(s.secret);
  return names;
}

StageChain ReadStageChain(const std::filesystem::path& contentDir) {
  StageChain chain;
  const std::filesystem::path dir = contentDir / "stages";
  auto file = [&](const std::string& name) { return dir / (name + ".json"); };
  std::set<std::string> seen;
  std::string name = kFirstStage;
  std::string from;  // the stage that unlocks `name`
  while (!name.empty()) {
    // With an error code the file test does not throw; a file system error counts as a missing
    // file.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file(name), ec)) {
      chain.endNote = from.empty() ? "there is no " + Quote(file(name).string())
                                   : from + " unlocks " + Quote(name) + ", which has no stage file";
      break;
    }
    // Keeps a loop from running forever: if Stage_02 unlocks Stage_01 again, the insert fails and
    // the chain ends with two stages.
    if (!seen.insert(name).second) {
      chain.endNote = from + " unlocks " + Quote(name) + " again, which came before it";
      break;
    }
    StageData data;
    try {
      data = LoadStageData(file(name), contentDir);
    } catch (const DataError& e) {
      chain.error = e.what();
      break;
    }
    ChainStage stage{name, data.m_secretStage.m_unlockStageName, false};
    stage.secretExists = !stage.secret.empty() && std::filesystem::is_regular_file(file(stage.secret), ec);
    chain.stages.push_back(stage);
    from = name;
    name = data.m_unlockStageName;
  }
  // A stage of the main order that another names as its secret stage is played in that order.
  for (ChainStage& s : chain.stages)
    if (chain.InMainOrder(s.secret)) s.secret.clear(), s.secretExists = false;
  return chain;
}

}  // namespace mamori

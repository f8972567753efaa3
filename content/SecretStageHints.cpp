/*
 * Turns the unlock records in the stage files into hints for the stage select. One pass collects
 * the listed stages, a second reads each one's file and keeps an unlock only if it leads to
 * another listed stage.
 */
#include "content/SecretStageHints.h"

#include "battle/StageData.h"
#include "content/StageSelectList.h"
#include "platform/core/DataReader.h"

namespace mamori {

std::string SecretStageHintText(const std::string& parentNumber, SecretStage::NeedClearRank rank) {
  static constexpr const char* kRanks[] = {"S", "A", "B", "C", "D"};
  const auto r = static_cast<size_t>(rank);
  // A rank beyond the five letters gives "?" rather than reading past the table.
  const char* letter = r < std::size(kRanks) ? kRanks[r] : "?";
  return "ヒント: ステージ" + parentNumber + "をランク" + letter + "でクリア";
}

std::map<std::string, SecretStageHint> SecretStageHints(const StageSelectList& list,
                                                        const std::filesystem::path& stagesDir) {
  std::map<std::string, const StageSelectEntry*> listed;
  for (const StageSelectEntry& e : list.entries)
    if (!e.m_isFirstScenario) listed[e.name] = &e;
  std::map<std::string, SecretStageHint> hints;
  for (const StageSelectEntry& parent : list.entries) {
    if (parent.m_isFirstScenario) continue;
    SecretStage secret;
    try {
      secret = LoadSecretStage(stagesDir / (parent.name + ".json"));
    } catch (const DataError&) {
      continue;
    }
    if (secret.m_unlockStageName.empty() || secret.m_unlockStageName == parent.name ||
        !listed.count(secret.m_unlockStageName))
      continue;
    // Two parents may unlock the same stage; the one later in the list then overwrites the earlier
    // hint.
    hints[secret.m_unlockStageName] = {parent.name, SecretStageHintText(parent.m_stageNumStr, secret.m_needClearRank)};
  }
  return hints;
}

}  // namespace mamori

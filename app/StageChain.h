#pragma once
// The stages in the order a player meets them: from "Stage_01" each stage's
// m_unlockStageName, with the secret stage each may unlock. Read from the
// stage files before a campaign (or a headless play) starts.
#include <filesystem>
#include <string>
#include <vector>

namespace mamori {

inline constexpr const char* kFirstStage = "Stage_01";

struct ChainStage {
  std::string name;
  std::string secret;  // m_secretStage.m_unlockStageName; empty for none or a stage of the main order
  bool secretExists = false;  // whether the secret stage has a file
};

struct StageChain {
  std::vector<ChainStage> stages;  // main order, secret stages not included
  // Why the chain ended where it did, when it was not an empty
  // m_unlockStageName ("Stage_03 unlocks \"Stage_04\", which has no stage file").
  std::string endNote;
  std::string error;  // a stage file that could not be read; the chain ends before it

  // Every secret stage named by a stage of the chain, first mention first.
  std::vector<std::string> SecretStages() const;
  bool InMainOrder(const std::string& name) const;
};

// Follows the chain through `contentDir`/stages/<name>.json.
StageChain ReadStageChain(const std::filesystem::path& contentDir);

}  // namespace mamori

#pragma once
// The hints on the stage select's locked secret stages: for each stage of
// the list that another listed stage's clear may unlock, that stage and a
// short line saying the condition, made from the stage files' records.
#include <filesystem>
#include <map>
#include <string>

#include "battle/SecretStage.h"

namespace mamori {

struct StageSelectList;

struct SecretStageHint {
  std::string parentStage;  // the stage whose clear may unlock it
  std::string text;
};

// "ヒント: ステージ10をランクSでクリア" for the number shown as "10".
std::string SecretStageHintText(const std::string& parentNumber, SecretStage::NeedClearRank rank);

// Keyed by the secret stage's scene. A stage file that cannot be read gives
// no hint; its battle says what is wrong with it.
std::map<std::string, SecretStageHint> SecretStageHints(const StageSelectList& list,
                                                        const std::filesystem::path& stagesDir);

}  // namespace mamori

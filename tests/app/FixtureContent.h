#pragma once
// A content folder for the app's tests: the game's own data, art and sounds
// with small stages written by the test, found through MAMORI_CONTENT_DIR.
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/support/TempFolder.h"

namespace mamori::test {

namespace fs = std::filesystem;

// A content folder of the game's own data and art with small stages of its own.
class FixtureContent {
 public:
  FixtureContent() {
    const fs::path real = fs::path(MAMORI_SOURCE_DIR) / "content";
    // Copies: content paths may not lead out of the folder through a link.
    for (const char* sub : {"art", "data", "sounds"}) fs::copy(real / sub, dir() / sub, fs::copy_options::recursive);
    fs::create_directory(dir() / "stages");
    std::ifstream in(real / "stages" / "Stage_01.json");
    base_ = nlohmann::json::parse(in);
    // One short wave: a stage played in seconds.
    auto& waves = base_["m_enemyGene"]["m_waves"];
    waves = nlohmann::json::array({waves[0]});
  }
  const fs::path& dir() const { return folder_.path(); }
  // `cost` below 0: the stage's own starting cost.
  void Stage(const std::string& name, int life, const std::string& next, const std::string& secret,
             const char* secretRank = "S", int cost = -1) {
    nlohmann::json stage = base_;
    if (cost >= 0) stage["m_cost"] = cost;
    stage["name"] = name;
    stage["m_life"] = life;
    stage["m_unlockStageName"] = next;
    stage["m_secretStage"] = {{"m_unlockStageName", secret}, {"m_needClearRank", secretRank}};
    std::ofstream(dir() / "stages" / (name + ".json")) << stage.dump(1);
  }

 private:
  TempFolder folder_;
  nlohmann::json base_;
};

}  // namespace mamori::test

#pragma once
// A content folder for the app's tests: the game's own data, art and sounds
// with small stages written by the test, found through MAMORI_CONTENT_DIR.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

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
    std::ifstream list(dir() / "data" / "stage_select.json");
    select_ = nlohmann::json::parse(list);
    ListStage("");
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
    ListStage(name);
  }

 private:
  // The stage select lists only the stages there are (it refuses a card for
  // a scene the game does not have), in the game's own order, the new ones after.
  void ListStage(const std::string& name) {
    if (!name.empty()) written_.push_back(name);
    nlohmann::json entries = nlohmann::json::array();
    std::vector<std::string> listed;
    for (const auto& e : select_["stages"]) {
      const std::string n = e["name"];
      const bool stage = n.rfind("Stage_", 0) == 0;
      if (stage && std::find(written_.begin(), written_.end(), n) == written_.end()) continue;
      entries.push_back(e);
      listed.push_back(n);
    }
    for (const std::string& n : written_)
      if (std::find(listed.begin(), listed.end(), n) == listed.end())
        entries.push_back({{"name", n}, {"m_titleString", n}, {"m_stageNumStr", n.substr(6)}});
    nlohmann::json list = select_;
    list["stages"] = entries;
    if (!written_.empty() && std::find(written_.begin(), written_.end(), list["firstStage"]) == written_.end())
      list["firstStage"] = written_.front();
    std::ofstream(dir() / "data" / "stage_select.json") << list.dump(1);
  }

  TempFolder folder_;
  nlohmann::json base_;
  nlohmann::json select_;  // the game's own list
  std::vector<std::string> written_;
};

}  // namespace mamori::test

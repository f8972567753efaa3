#pragma once
// The enemy kinds (content/data/enemies.json), their templates, the UFO, the
// smoke where an enemy appears and the bean pop-up.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/render/ImagePath.h"

namespace mamori {

struct EnemyKind {
  std::string templatePath;  // "Enemy/Enemy_Slime"
  std::string m_name;
  ImagePath sprite;  // shared by every enemy of the kind
  float size = 1;  // world units
  float m_hp = 100;
  int m_cost = 10;
  float m_speed = 1;
};

// Far beyond any real enemy: a kind past them is refused, naming the limit.
struct EnemyLimits {
  static constexpr size_t kMaxKinds = 256;
  static constexpr double kMaxHp = 1'000'000;  // a kill drops at most HP / 100 beans
  static constexpr int kMaxCost = 100'000;
  static constexpr double kMaxSpeed = 50;  // world units a second
  static constexpr double kMaxSize = 20;
};

// Throws DataError naming the file and the field; sprite paths must stay
// inside `contentDir`.
std::vector<EnemyKind> LoadEnemyKinds(const std::filesystem::path& file, const std::filesystem::path& contentDir);

// The template paths that build an enemy (their root carries mbEnemyBehaviour),
// so that a wave naming another template is refused at load, and each one's
// picture, which the wave preview shows. An engine service, filled by
// RegisterEnemyTemplates.
class EnemyTemplateCatalog : public EngineService {
 public:
  explicit EnemyTemplateCatalog(Engine&) {}
  void Add(const std::string& path, const ImagePath& picture = {}) { paths_[path] = picture; }
  bool IsEnemy(const std::string& path) const { return paths_.count(path) != 0; }
  std::vector<std::string> Paths() const {
    std::vector<std::string> out;
    for (const auto& [path, picture] : paths_) out.push_back(path);
    return out;
  }
  // The kind's picture; empty for a path that is no enemy.
  ImagePath Picture(const std::string& path) const {
    auto it = paths_.find(path);
    return it == paths_.end() ? ImagePath{} : it->second;
  }

 private:
  std::map<std::string, ImagePath> paths_;
};

inline constexpr const char* kUfoTemplate = "UFO/Ufo_01";
inline constexpr const char* kSmokeTemplate = "Effects/03_Smoke";
inline constexpr const char* kBeanPopupTemplate = "UI/GetMame";

void RegisterEnemyTemplates(Engine& engine, const std::vector<EnemyKind>& kinds);

}  // namespace mamori

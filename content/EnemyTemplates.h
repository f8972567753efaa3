#pragma once
// The enemy kinds (content/data/enemies.json), their templates, the UFO, the
// smoke where an enemy appears and the bean pop-up.
#include <filesystem>
#include <string>
#include <vector>

namespace mamori {

class Engine;

struct EnemyKind {
  std::string templatePath;  // "Enemy/Enemy_Slime"
  std::string m_name;
  std::string sprite;
  float size = 1;  // world units
  float m_hp = 100;
  int m_cost = 10;
  float m_speed = 1;
};

// Throws DataError naming the file and the field.
std::vector<EnemyKind> LoadEnemyKinds(const std::filesystem::path& file);

inline constexpr const char* kUfoTemplate = "UFO/Ufo_01";
inline constexpr const char* kSmokeTemplate = "Effects/03_Smoke";
inline constexpr const char* kBeanPopupTemplate = "UI/GetMame";

void RegisterEnemyTemplates(Engine& engine, const std::vector<EnemyKind>& kinds);

}  // namespace mamori

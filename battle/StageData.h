#pragma once
// One stage as data: its field (ground, walkable area, obstacles, goal, entry
// points, camera), its wave table and the battle controller's authored values.
// Read from content/stages/<name>.json by LoadStageData.
#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "battle/EnemyGenerator.h"
#include "battle/SecretStage.h"

namespace mamori {

// A rectangle on the ground (x-z plane): centre, full size, turn about y in degrees.
struct GroundBox {
  glm::vec2 center{0, 0};
  glm::vec2 size{1, 1};
  float rotation = 0;
};

struct FieldObstacle {
  GroundBox box;
  std::string sprite;  // art drawn over it; empty: a plain block
  float height = 1;
};

struct FieldDecoration {
  std::string sprite;
  glm::vec2 position{0, 0};  // on the ground
  glm::vec2 size{1, 1};      // world units
};

struct StageField {
  glm::vec2 groundSize{20, 12};  // centred on the origin
  std::string groundSprite;
  // Polygons (x, z) the enemies may walk on; obstacles are cut out of them.
  std::vector<std::vector<glm::vec2>> walkable;
  std::vector<FieldObstacle> obstacles;
  std::vector<FieldDecoration> decorations;
  std::vector<GroundBox> forbidden;  // ground where friends cannot be placed
  glm::vec2 goal{0, 0};
  std::array<glm::vec2, 4> entryPoints{};
  glm::vec3 cameraPosition{0, 20, 0};
  float cameraOrthographicSize = 6.5f;
};

struct StageData {
  std::string name;  // the scene name, "Stage_01"
  int m_life = 5;
  int m_cost = 300;
  std::string m_nextScene;
  std::string m_unlockStageName;
  SecretStage m_secretStage;
  StageField field;
  EnemyGenerator waves;
};

// Throws DataError naming the file and the field when the file is missing,
// is not JSON, or a field is absent, of the wrong type or out of range.
StageData LoadStageData(const std::filesystem::path& file);

}  // namespace mamori

#pragma once
// One stage as data: its field (ground, walkable area, obstacles, goal, entry
// points, camera), its wave table and the battle controller's authored values.
// Read from content/stages/<name>.json by LoadStageData.
#include <array>
#include <cstdint>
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
  // 0: stands up and sorts with the characters (trees, houses); 1 and more:
  // lies flat on the ground under everything that stands, higher levels over
  // lower ones (water 1, a bridge over it 2).
  int groundLevel = 0;
  static constexpr int kMaxGroundLevel = 9;
};

struct StageField {
  glm::vec2 groundSize{20, 12};  // centred on the origin
  std::string groundSprite;
  uint32_t pathColor = 0xD8C08A;  // the walkable area, 0xRRGGBB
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

// Sizes and values far beyond any real stage. A file past them is refused
// (its battle would take minutes to build or play, or overflow a count), and
// the message names the limit.
struct StageLimits {
  static constexpr double kMaxCoordinate = 50;  // |x| and |z| of every point on the field
  static constexpr double kMaxSize = 100;       // ground, boxes, decorations
  static constexpr double kMaxCameraCoordinate = 1000;
  static constexpr size_t kMaxPolygonPoints = 256;
  static constexpr size_t kMaxWalkablePolygons = 32;
  static constexpr size_t kMaxWalkablePoints = 512;  // over all walkable polygons
  static constexpr size_t kMaxObstacles = 64;
  static constexpr size_t kMaxDecorations = 256;
  static constexpr size_t kMaxForbidden = 64;
  static constexpr size_t kMaxWaves = 100;
  static constexpr size_t kMaxEnemiesPerWave = 200;
  static constexpr size_t kMaxEnemies = 1000;  // over all waves
  static constexpr int kMaxLife = 9999;
  static constexpr int kMaxCost = 10'000'000;
  static constexpr double kMaxDelaySeconds = 3600;
  static constexpr double kMaxEntryIntervalSeconds = 600;
};

// Throws DataError naming the file and the field when the file is missing,
// is not JSON, or a field is absent, of the wrong type or out of range; when
// the field's geometry is broken (a polygon without area or crossing itself,
// the goal off the walkable area or inside an obstacle); when a sprite or
// sound path leads out of `contentDir`; or past a StageLimits size.
StageData LoadStageData(const std::filesystem::path& file, const std::filesystem::path& contentDir);
// Only the secret stage a stage file's clear may unlock, for the stage
// select's hints; throws DataError as LoadStageData does for that record.
SecretStage LoadSecretStage(const std::filesystem::path& file);

}  // namespace mamori

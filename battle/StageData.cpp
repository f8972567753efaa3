/*
 * Turns a stage's JSON into a StageData, checking the parts as they are read. LoadStageData parses
 * the file and hands child readers down to ReadField, ReadWave, ReadSound and ReadSecretStage,
 * with Ctx carrying the content folder that sprite and sound paths are resolved against. A bad
 * value ends the load through Fail, so a caller gets a whole stage or an exception. The polygon
 * helpers compute in double precision, and the goal is tested only once the polygons and obstacles
 * it is measured against have been read.
 */
#include "battle/StageData.h"

#include <cctype>
#include <cmath>

#include "platform/core/ContentPath.h"
#include "platform/core/DataReader.h"
#include "platform/core/Quote.h"
#include "platform/nav/NavMeshDef.h"

namespace mamori {
namespace {

using L = StageLimits;
namespace fs = std::filesystem;

// What the readers below need besides the node.
struct Ctx {
  ContentFolder content;
};

// A point on the field, [x, z], checked in double precision before it is a float.
glm::vec2 PointOf(const DataReader& v) {
  // The shape is checked here as well as in Point, because polygon corners and entry points come
  // straight from Element without passing through Point.
  if (!v.node().is_array() || v.node().size() != 2) v.Fail("expected [x, z] of numbers");
  return {v.Element(0).AsFloat(-L::kMaxCoordinate, L::kMaxCoordinate),
          v.Element(1).AsFloat(-L::kMaxCoordinate, L::kMaxCoordinate)};
}

glm::vec2 Point(const DataReader& r, std::string_view key) {
  DataReader v = r.Child(key);
  if (v.ArraySize() != 2) v.Fail("expected [x, z]");
  return PointOf(v);
}

// A width and depth, both greater than 0.
glm::vec2 Size(const DataReader& r, std::string_view key) {
  DataReader v = r.Child(key);
  if (v.ArraySize() != 2) v.Fail("expected [x, z]");
  glm::vec2 size{v.Element(0).AsFloat(0, L::kMaxSize), v.Element(1).AsFloat(0, L::kMaxSize)};
  // The range above lets 0 through, so it is refused here. The test is on the floats, so a tiny
  // double that rounds to 0 is caught too.
  if (size.x <= 0 || size.y <= 0) r.Fail("sizes must be greater than 0", key);
  return size;
}

glm::vec3 CameraPosition(const DataReader& r, std::string_view key) {
  DataReader v = r.Child(key);
  if (v.ArraySize() != 3) v.Fail("expected [x, y, z]");
  glm::vec3 p;
  for (int i = 0; i < 3; ++i)
    p[i] = v.Element(static_cast<size_t>(i)).AsFloat(-L::kMaxCameraCoordinate, L::kMaxCameraCoordinate);
  return p;
}

float Volume(const DataReader& r, std::string_view key, float fallback) {
  // An absent volume keeps the caller's fallback; 0 and 1 themselves are allowed.
  if (!r.Has(key)) return fallback;
  float v = r.Float(key);
  if (v < 0 || v > 1) r.Fail("volume must be from 0 to 1", key);
  return v;
}

GroundBox ReadBox(const DataReader& r) {
  GroundBox box;
  box.center = Point(r, "center");
  box.size = Size(r, "size");
  // Up to ten full turns either way; an absent rotation is 0.
  box.rotation = r.Float("rotation", 0, -3600, 3600);
  return box;
}

SoundEnemyGenerator ReadSound(const DataReader& r, const Ctx& ctx) {
  r.OnlyFields({"m_se", "m_seVolume", "m_bgm", "m_bgmVolume"});
  SoundEnemyGenerator s;
  s.m_se = r.ContentFile("m_se", ctx.content, "sound");
  s.m_seVolume = Volume(r, "m_seVolume", 1);
  s.m_bgm = r.ContentFile("m_bgm", ctx.content, "sound");
  s.m_bgmVolume = Volume(r, "m_bgmVolume", 0.5f);
  return s;
}

Wave ReadWave(const DataReader& r, const Ctx& ctx) {
  r.OnlyFields({"m_delayTimeSec", "m_entryPoint", "m_ufo", "m_sound", "m_entrySpeed", "m_enemy"});
  Wave w;
  w.m_delayTimeSec = r.Float("m_delayTimeSec", 0, 0, L::kMaxDelaySeconds);
  // One of the four entry points: any other number would be read differently
  // by the spawner and by whoever looks at the wave (a bot's four slots).
  w.m_entryPoint = static_cast<EntryPoint>(r.Has("m_entryPoint") ? r.Int("m_entryPoint", 0, 3) : 0);
  w.m_ufo = r.String("m_ufo", "");
  if (r.Has("m_sound")) w.m_sound = ReadSound(r.Child("m_sound"), ctx);
  w.m_entrySpeed = r.Float("m_entrySpeed", 1, 0, L::kMaxEntryIntervalSeconds);
  DataReader enemies = r.Child("m_enemy");
  const size_t n = enemies.ArraySize(L::kMaxEnemiesPerWave, "enemies");
  // A wave without enemies would leave the stage waiting for ever.
  if (n == 0) enemies.Fail("a wave needs at least one enemy");
  for (size_t i = 0; i < n; ++i) {
    DataReader e = enemies.Element(i);
    if (!e.node().is_string() || e.node().get<std::string>().empty()) e.Fail("expected a template path");
    w.m_enemy.push_back(e.node().get<std::string>());
  }
  return w;
}

// Twice the signed area, in double precision.
double Area2(const std::vector<glm::vec2>& pts) {
  // Shoelace sum: one cross product per edge, the last edge closing back to point 0. The square
  // (0,0), (1,0), (1,1), (0,1) gives 0 + 1 + 1 + 0 = 2, twice its area; listed the other way round
  // it gives -2, so callers take the absolute value.
  double sum = 0;
  for (size_t k = 0; k < pts.size(); ++k) {
    const glm::dvec2 a = pts[k], b = pts[(k + 1) % pts.size()];
    sum += a.x * b.y - b.x * a.y;
  }
  return sum;
}

// The side of the line a-b on which c lies, as the sign of a cross product: 1, -1, or 0 when the
// three are collinear. For a (0,0), b (1,0) and c (0,1) the cross is 1, so the result is 1.
int Orientation(glm::dvec2 a, glm::dvec2 b, glm::dvec2 c) {
  const double cross = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
  return (cross > 0) - (cross < 0);
}

// c on the segment ab, given that the three are collinear.
bool Within(glm::dvec2 a, glm::dvec2 b, glm::dvec2 c) {
  return std::min(a.x, b.x) <= c.x && c.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= c.y &&
         c.y <= std::max(a.y, b.y);
}

// Touching counts as meeting. The first test holds when each segment's ends are not on the same
// side of the other: (0,0)-(2,0) and (1,0)-(1,1) give 0, 1 and 1, -1. Segments on one line give
// four zeros and need Within: (0,0)-(2,0) meets (1,0)-(3,0), but (0,0)-(1,0) does not meet
// (2,0)-(3,0).
bool SegmentsMeet(glm::dvec2 a, glm::dvec2 b, glm::dvec2 c, glm::dvec2 d) {
  const int o1 = Orientation(a, b, c), o2 = Orientation(a, b, d), o3 = Orientation(c, d, a),
            o4 = Orientation(c, d, b);
  if (o1 != o2 && o3 != o4) return true;
  return (o1 == 0 && Within(a, b, c)) || (o2 == 0 && Within(a, b, d)) || (o3 == 0 && Within(c, d, a)) ||
         (o4 == 0 && Within(c, d, b));
}

// Why the polygon cannot be walked on, or empty: the navigation mesh and the
// field's drawing both need a simple polygon with an area.
std::string PolygonProblem(const std::vector<glm::vec2>& pts) {
  // Expects at least 3 points, which ReadField ensures. Equal neighbours are looked for first: an
  // edge of no length has orientation 0 with every point and a dot product of 0, so the fold test
  // below would not notice it.
  const size_t n = pts.size();
  for (size_t k = 0; k < n; ++k)
    if (pts[k] == pts[(k + 1) % n])
      return "points " + std::to_string(k) + " and " + std::to_string((k + 1) % n) + " are the same";
  if (std::abs(Area2(pts)) < 1e-6) return "the polygon has no area (its points lie on one line)";
  for (size_t i = 0; i < n; ++i) {
    const glm::dvec2 a = pts[i], b = pts[(i + 1) % n];
    // Neighbouring edges share a point; they only fail by folding back onto each other.
    const glm::dvec2 next = pts[(i + 2) % n];
    // Collinear neighbours are fine while they go on the same way: (0,0), (1,0), (2,0) has a dot
    // product of 1. For (0,0), (2,0), (1,0) it is -2, and the second edge runs back over the
    // first.
    if (Orientation(a, b, next) == 0 && glm::dot(b - a, next - b) < 0)
      return "edges " + std::to_string(i) + " and " + std::to_string((i + 1) % n) + " fold back onto each other";
    // Starting at i + 2 skips the next edge and takes each remaining pair once. A triangle has no
    // such pair; the 256 points a polygon may have make 32,384, so the cost grows with the square
    // of the points.
    for (size_t j = i + 2; j < n; ++j) {
      if (i == 0 && j == n - 1) continue;  // neighbours across the closing point
      if (SegmentsMeet(a, b, pts[j], pts[(j + 1) % n]))
        return "edges " + std::to_string(i) + " and " + std::to_string(j) + " cross";
    }
  }
  return {};
}

std::string ReadSprite(const DataReader& r, std::string_view key, const Ctx& ctx, bool required) {
  std::string path = r.ContentFile(key, ctx.content, "picture");
  // The message tells an empty path from an absent key.
  if (required && path.empty()) r.Fail(r.Has(key) ? "expected a sprite path" : "missing", key);
  return path;
}

// "#RRGGBB".
uint32_t ReadColor(const DataReader& r, std::string_view key) {
  const std::string text = r.String(key);
  // The length and every digit are checked before the conversion, so std::stoul below gets exactly
  // six hex digits and can neither throw nor exceed 0xFFFFFF. "#D8C08A" becomes 0xD8C08A.
  bool ok = text.size() == 7 && text[0] == '#';
  for (size_t i = 1; ok && i < text.size(); ++i) ok = std::isxdigit(static_cast<unsigned char>(text[i])) != 0;
  if (!ok) r.Fail("expected a colour \"#RRGGBB\", is " + Quote(text), key);
  return static_cast<uint32_t>(std::stoul(text.substr(1), nullptr, 16));
}

StageField ReadField(const DataReader& r, const Ctx& ctx) {
  r.OnlyFields({"groundSize", "groundSprite", "pathColor", "walkable", "obstacles", "decorations", "forbidden",
                "GoalPoint", "EnemyStartPoints", "camera"});
  StageField f;
  f.groundSize = Size(r, "groundSize");
  f.groundSprite = ReadSprite(r, "groundSprite", ctx, false);
  if (r.Has("pathColor")) f.pathColor = ReadColor(r, "pathColor");
  DataReader walkable = r.Child("walkable");
  const size_t polygons = walkable.ArraySize(L::kMaxWalkablePolygons, "polygons");
  if (polygons == 0) walkable.Fail("needs at least one polygon");
  size_t totalPoints = 0;
  for (size_t i = 0; i < polygons; ++i) {
    DataReader poly = walkable.Element(i);
    const size_t n = poly.ArraySize(L::kMaxPolygonPoints, "points");
    if (n < 3) poly.Fail("a polygon needs at least 3 points");
    // The limits per polygon and on polygons would together allow 32 * 256 = 8192 points; this
    // running total stops at 512, before the points of the polygon that passes it are read.
    totalPoints += n;
    if (totalPoints > L::kMaxWalkablePoints)
      poly.Fail("the walkable polygons have more than " + std::to_string(L::kMaxWalkablePoints) +
                " points together, more than allowed");
    std::vector<glm::vec2>& points = f.walkable.emplace_back();
    for (size_t k = 0; k < n; ++k) points.push_back(PointOf(poly.Element(k)));
    if (std::string problem = PolygonProblem(points); !problem.empty()) poly.Fail(problem);
  }
  // Obstacles, decorations and forbidden boxes are optional: an absent key leaves its list empty.
  if (r.Has("obstacles")) {
    DataReader list = r.Child("obstacles");
    for (size_t i = 0, n = list.ArraySize(L::kMaxObstacles, "obstacles"); i < n; ++i) {
      DataReader o = list.Element(i);
      o.OnlyFields({"center", "size", "rotation", "sprite", "height"});
      FieldObstacle obstacle;
      obstacle.box = ReadBox(o);
      obstacle.sprite = ReadSprite(o, "sprite", ctx, false);
      obstacle.height = o.Float("height", 1, 0, L::kMaxSize);
      f.obstacles.push_back(obstacle);
    }
  }
  if (r.Has("decorations")) {
    DataReader list = r.Child("decorations");
    for (size_t i = 0, n = list.ArraySize(L::kMaxDecorations, "decorations"); i < n; ++i) {
      DataReader d = list.Element(i);
      d.OnlyFields({"sprite", "position", "size", "groundLevel"});
      FieldDecoration deco;
      // A decoration must have its picture, while an obstacle may go without one and be a plain
      // block.
      deco.sprite = ReadSprite(d, "sprite", ctx, true);
      deco.position = Point(d, "position");
      deco.size = Size(d, "size");
      if (d.Has("groundLevel")) deco.groundLevel = d.Int("groundLevel", 0, FieldDecoration::kMaxGroundLevel);
      f.decorations.push_back(deco);
    }
  }
  if (r.Has("forbidden")) {
    DataReader list = r.Child("forbidden");
    for (size_t i = 0, n = list.ArraySize(L::kMaxForbidden, "boxes"); i < n; ++i) {
      list.Element(i).OnlyFields({"center", "size", "rotation"});
      f.forbidden.push_back(ReadBox(list.Element(i)));
    }
  }
  f.goal = Point(r, "GoalPoint");
  bool onWalkable = false;
  // One polygon containing the goal is enough; the polygons need not all hold it.
  for (const auto& poly : f.walkable) onWalkable = onWalkable || NavPolygon{poly}.Contains(f.goal);
  if (!onWalkable) r.Fail("the goal is not on the walkable area", "GoalPoint");
  for (size_t i = 0; i < f.obstacles.size(); ++i) {
    const GroundBox& box = f.obstacles[i].box;
    // The box is tested with its rotation applied, since obstacles are cut out of the walkable
    // area and a goal inside one would lie on no ground.
    if (NavPolygon::Box(box.center, box.size, box.rotation).Contains(f.goal))
      r.Fail("the goal is inside obstacles[" + std::to_string(i) + "]", "GoalPoint");
  }
  DataReader entries = r.Child("EnemyStartPoints");
  // Exactly four, one for each EntryPoint value that ReadWave accepts.
  if (entries.ArraySize() != 4) entries.Fail("expected the 4 entry points EnemyStartPoint_0 to _3");
  for (size_t i = 0; i < 4; ++i) f.entryPoints[i] = PointOf(entries.Element(i));
  DataReader camera = r.Child("camera");
  camera.OnlyFields({"position", "orthographicSize"});
  f.cameraPosition = CameraPosition(camera, "position");
  f.cameraOrthographicSize = camera.Float("orthographicSize", 0, L::kMaxSize);
  // The range check includes 0, which a camera's size must not be.
  if (f.cameraOrthographicSize <= 0) camera.Fail("must be greater than 0", "orthographicSize");
  return f;
}

SecretStage::NeedClearRank ReadRank(const DataReader& r, std::string_view key) {
  const std::string letter = r.String(key);
  static constexpr std::string_view kLetters = "SABCD";
  // A letter's place in "SABCD" is its enum value: "S" gives 0, "B" gives 2. Without the length
  // test "SA" would pass as S. Reordering the letters or the enum alone would break the match.
  size_t at = letter.size() == 1 ? kLetters.find(letter[0]) : std::string_view::npos;
  if (at == std::string_view::npos) r.Fail("expected one of S, A, B, C, D, is " + Quote(letter), key);
  return static_cast<SecretStage::NeedClearRank>(at);
}

SecretStage ReadSecretStage(const DataReader& r) {
  SecretStage out;
  // Without the record the stage name stays empty, which UnlocksSecretStage takes as nothing to
  // unlock. Once the record is there, its rank is read without a default.
  if (!r.Has("m_secretStage")) return out;
  DataReader secret = r.Child("m_secretStage");
  secret.OnlyFields({"m_unlockStageName", "m_needClearRank"});
  out.m_unlockStageName = secret.String("m_unlockStageName", "");
  out.m_needClearRank = ReadRank(secret, "m_needClearRank");
  return out;
}

}  // namespace

// Reads just this record, so it needs no content folder and does not check the rest of the stage.
SecretStage LoadSecretStage(const fs::path& file) {
  const nlohmann::json json = DataReader::ParseFile(file);
  return ReadSecretStage(DataReader(file.string(), json));
}

StageData LoadStageData(const fs::path& file, const fs::path& contentDir) {
  const nlohmann::json json = DataReader::ParseFile(file);
  DataReader r(file.string(), json);
  const Ctx ctx{ContentFolder(contentDir)};
  r.OnlyFields({"name", "m_life", "m_cost", "m_nextScene", "m_unlockStageName", "m_secretStage", "field",
                "m_enemyGene"});
  StageData s;
  s.name = r.String("name");
  // A stage starts with at least one life, but its cost may be 0.
  s.m_life = r.Int("m_life", 1, L::kMaxLife);
  s.m_cost = r.Int("m_cost", 0, L::kMaxCost);
  s.m_nextScene = r.String("m_nextScene");
  s.m_unlockStageName = r.String("m_unlockStageName");
  s.m_secretStage = ReadSecretStage(r);
  s.field = ReadField(r.Child("field"), ctx);
  DataReader gene = r.Child("m_enemyGene");
  gene.OnlyFields({"m_sound", "m_waves"});
  if (gene.Has("m_sound")) s.waves.m_sound = ReadSound(gene.Child("m_sound"), ctx);
  DataReader waves = gene.Child("m_waves");
  const size_t n = waves.ArraySize(L::kMaxWaves, "waves");
  if (n == 0) waves.Fail("needs at least one wave");
  size_t enemies = 0;
  for (size_t i = 0; i < n; ++i) {
    s.waves.m_waves.push_back(ReadWave(waves.Element(i), ctx));
    // Counted over all waves, as 100 waves of 200 would each pass their own limit. Five waves of
    // 200 make exactly 1000 and are accepted; a sixth brings 1200, and the error names that wave.
    enemies += s.waves.m_waves.back().m_enemy.size();
    if (enemies > L::kMaxEnemies)
      waves.Element(i).Fail("the waves have more than " + std::to_string(L::kMaxEnemies) +
                            " enemies together, more than allowed");
  }
  return s;
}

}  // namespace mamori

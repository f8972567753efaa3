#include "content/BattleScene.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <utility>

#include "battle/StageData.h"
#include "battle/mbEnemyGenerator.h"
#include "battle/mbInGameManager.h"
#include "battle/mbRoutePreview.h"
#include "content/BattleScreen.h"
#include "content/ContentErrorScreen.h"
#include "content/ContentProblems.h"
#include "content/EnemyTemplates.h"
#include "content/MameBonusScreen.h"
#include "content/TapEffectTemplate.h"
#include "content/TutorialContent.h"
#include "content/UiStyle.h"
#include "game/eLayers.h"
#include "platform/core/DataReader.h"
#include "platform/core/Engine.h"
#include "platform/core/Quote.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshSurface.h"
#include "platform/nav/Navigation.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIFactory.h"
#include "presentation/mbAspectCamera.h"
#include "progress/mbSceneMover.h"

namespace mamori {
namespace {

// The second field coordinate becomes world z: {3, 4} gives {3, 0, 4}. The default y of 0 is the
// top face of the ground collider.
glm::vec3 Ground(glm::vec2 p, float y = 0) { return {p.x, y, p.y}; }

// Placement casts from the camera down: the highest collider under a tap
// decides. Ground lies just below y = 0, forbidden ground just above it.
constexpr float kGroundDepth = 0.1f;
constexpr float kForbiddenHeight = 0.02f;
// Painting order of what lies on the ground: the ground, the path over it,
// flat decorations (water, bridges) over the path by their level, blocks.
constexpr int kGroundOrder = -100;
constexpr int kPathOrder = -90;
constexpr int kBlockOrder = -80;
constexpr int kRouteOrder = -70;
// How far the forbidden border reaches beyond the ground on every side.
constexpr float kBorderWidth = 100;

// The layer is set on the object, not on the box, so everything on one object shares it and each
// kind of ground needs its own object. The center is relative to the object: callers pass half the
// height to stand a box on y = 0.
BoxCollider* AddBox(GameObject* go, eLayers layer, glm::vec3 size, glm::vec3 center) {
  go->SetLayer(LayerIndex(layer));
  auto* box = go->AddComponent<BoxCollider>();
  box->SetSize(size);
  box->SetCenter(center);
  return box;
}

// Off the ground nobody stands: a frame of forbidden ground all round it.
void BuildBorder(World& world, glm::vec2 ground) {
  // The upper and lower strips are widened by a border at both ends so that they fill the corners;
  // the side strips then need only the ground's own height. Ground of 20 by 10 gives w = 220 and
  // half = {60, 55}: the upper strip covers z from 5 to 105 and the right one x from 10 to 110,
  // each starting exactly at the ground's edge.
  const float w = ground.x + 2 * kBorderWidth;
  const glm::vec2 half = ground * 0.5f + glm::vec2(kBorderWidth * 0.5f);
  const struct {
    glm::vec2 center, size;
  } sides[] = {{{0, half.y}, {w, kBorderWidth}},
               {{0, -half.y}, {w, kBorderWidth}},
               {{half.x, 0}, {kBorderWidth, ground.y}},
               {{-half.x, 0}, {kBorderWidth, ground.y}}};
  // The bound must match the number of entries in sides.
  for (size_t i = 0; i < 4; ++i) {
    GameObject* side = world.Create("OffField_" + std::to_string(i));
    side->transform().SetLocalPosition(Ground(sides[i].center));
    AddBox(side, eLayers::DoNotFriendGene, {sides[i].size.x, kForbiddenHeight, sides[i].size.y},
           {0, kForbiddenHeight * 0.5f, 0});
  }
}

void BuildCamera(World& world, const StageField& field) {
  GameObject* go = world.Create("Main Camera");
  go->SetTag("MainCamera");
  go->transform().SetLocalPosition(field.cameraPosition);
  // Turned 90 degrees about x, the camera looks straight down on the XZ plane.
  go->transform().SetLocalEulerAngles({90, 0, 0});
  Camera* camera = go->AddComponent<Camera>();
  camera->orthographicSize = field.cameraOrthographicSize;
  // Clears one bit and keeps the others, so this camera leaves out kTapEffectLayer and still draws
  // the remaining layers.
  camera->cullingMask = ~(1u << kTapEffectLayer);
  camera->backgroundColor = Color::Hex(0x6FA84A);
  go->AddComponent<mbAspectCamera>();
}

void BuildField(World& world, const StageField& field) {
  GameObject* ground = world.Create("Ground");
  auto* groundSprite = ground->AddComponent<SpriteRenderer>();
  groundSprite->sprite = Sprite{field.groundSprite.empty() ? "art/field/ground.svg" : field.groundSprite,
                                {0, 0, 1, 1}, field.groundSize, {0.5f, 0.5f}};
  groundSprite->sortingOrder = kGroundOrder;
  AddBox(ground, eLayers::FriendGeneAvaible, {field.groundSize.x, kGroundDepth, field.groundSize.y},
         {0, -kGroundDepth * 0.5f, 0});
  BuildBorder(world, field.groundSize);

  for (size_t i = 0; i < field.walkable.size(); ++i) {
    GameObject* path = world.Create("Walkable_" + std::to_string(i));
    auto* mesh = path->AddComponent<MeshRenderer>();
    mesh->shape = MeshShape::Polygon;
    mesh->SetPolygon(field.walkable[i]);
    mesh->color = Color::Hex(field.pathColor);
    mesh->sortingOrder = kPathOrder;
  }
  for (size_t i = 0; i < field.obstacles.size(); ++i) {
    const FieldObstacle& o = field.obstacles[i];
    GameObject* block = world.Create("Obstacle_" + std::to_string(i));
    block->transform().SetLocalPosition(Ground(o.box.center));
    block->transform().SetLocalEulerAngles({0, o.box.rotation, 0});
    const glm::vec3 size{o.box.size.x, o.height, o.box.size.y}, center{0, o.height * 0.5f, 0};
    AddBox(block, eLayers::DoNotFriendGene, size, center);
    if (o.sprite.empty()) {
      auto* mesh = block->AddComponent<MeshRenderer>();
      mesh->shape = MeshShape::Box;
      mesh->size = size;
      mesh->center = center;
      mesh->color = Color::Hex(0x8D8F99);
      mesh->sortingOrder = kBlockOrder;
      continue;
    }
    // The art alone shows the obstacle, over its whole footprint; sprites do
    // not turn, so a turned box shows its art upright.
    GameObject* art = world.Create("Art", &block->transform());
    auto* sprite = art->AddComponent<SpriteRenderer>();
    sprite->sprite = Sprite{o.sprite, {0, 0, 1, 1}, o.box.size, {0.5f, 0.5f}};
  }
  for (size_t i = 0; i < field.decorations.size(); ++i) {
    const FieldDecoration& d = field.decorations[i];
    GameObject* deco = world.Create("Decoration_" + std::to_string(i));
    deco->transform().SetLocalPosition(Ground(d.position));
    auto* sprite = deco->AddComponent<SpriteRenderer>();
    sprite->sprite = Sprite{d.sprite, {0, 0, 1, 1}, d.size, {0.5f, 0.5f}};
    if (d.groundLevel > 0) sprite->sortingOrder = kPathOrder + d.groundLevel;
  }
  // Ground where friends cannot stand: seen while authoring, hidden in play.
  for (size_t i = 0; i < field.forbidden.size(); ++i) {
    const GroundBox& box = field.forbidden[i];
    GameObject* zone = world.Create("Forbidden_" + std::to_string(i));
    zone->SetTag("HideRuntime");
    zone->transform().SetLocalPosition(Ground(box.center, kForbiddenHeight * 0.5f));
    zone->transform().SetLocalEulerAngles({0, box.rotation, 0});
    auto* mesh = zone->AddComponent<MeshRenderer>();
    mesh->shape = MeshShape::Box;
    mesh->size = {box.size.x, kForbiddenHeight, box.size.y};
    mesh->color = Color{1, 0, 0, 0.3f};
    AddBox(zone, eLayers::DoNotFriendGene, mesh->size, {0, 0, 0});
  }

  GameObject* goal = world.Create("GoalPoint");
  goal->transform().SetLocalPosition(Ground(field.goal));
  auto* goalSprite = goal->AddComponent<SpriteRenderer>();
  goalSprite->sprite = Sprite{"art/field/goal.svg", {0, 0, 1, 1}, {1.6f, 1.6f}, {0.5f, 0.5f}};
  goalSprite->sortingOrder = -50;
  for (int i = 0; i < 4; ++i) {
    GameObject* entry = world.Create("EnemyStartPoint_" + std::to_string(i));
    entry->transform().SetLocalPosition(Ground(field.entryPoints[static_cast<size_t>(i)]));
  }
  // Over the paths and the ground's decorations, under the goal and whatever stands.
  GameObject* routes = world.Create("RoutePreview");
  auto* preview = routes->AddComponent<mbRoutePreview>();
  preview->m_dot = Sprite{"art/field/route_dot.svg", {0, 0, 1, 1}, {0.3f, 0.3f}, {0.5f, 0.5f}};
  preview->m_sortingOrder = kRouteOrder;
}

// Enemies end their walk this near the goal; the goal must be this near the mesh.
constexpr float kGoalReach = 1.0f;
// How far off the mesh an entry point may lie and still place its enemies.
constexpr float kEntryReach = 2.0f;

std::string Units(float v) {
  char buf[32];
  // %g drops trailing zeros, so 1.0f prints as "1 unit" and 2.5f as "2.5 units".
  std::snprintf(buf, sizeof buf, "%g unit%s", static_cast<double>(v), v == 1 ? "" : "s");
  return buf;
}

// The spawner's rule: One to Three are themselves, any other value is entry point 0.
size_t EntryIndex(EntryPoint p) {
  const int v = static_cast<int>(p);
  // Keeps the result within 0 to 3, a valid index into entryPoints and into the checked array: 2
  // stays 2, while 7 and -1 become 0.
  return v >= 1 && v <= 3 ? static_cast<size_t>(v) : 0;
}

// Why enemies could not walk this mesh from every entry point a wave uses to
// the goal, with the field at fault; empty when they can.
std::pair<std::string, std::string> WalkProblem(const StageData& stage, const NavMesh& mesh) {
  const glm::vec3 goal = Ground(stage.field.goal);
  glm::vec3 goalOnMesh;
  // The distance is read only after NearestPoint has succeeded and filled goalOnMesh. A goal
  // exactly kGoalReach away is refused too. The point found, not the authored goal, is the target
  // of each path below.
  if (!mesh.NearestPoint(goal, &goalOnMesh, kGoalReach) || glm::distance(goalOnMesh, goal) >= kGoalReach)
    return {"field.GoalPoint", "the goal is not within " + Units(kGoalReach) +
                                   " of the walkable area that the agents' radius leaves"};
  std::array<bool, 4> checked{};
  for (const Wave& wave : stage.waves.m_waves) {
    const size_t e = EntryIndex(wave.m_entryPoint);
    // A wave without enemies needs no way to the goal, and waves may share an entry point, so each
    // one in use is tested once, at the first wave that needs it.
    if (wave.m_enemy.empty() || checked[e]) continue;
    checked[e] = true;
    const std::string field = "field.EnemyStartPoints[" + std::to_string(e) + "]";
    const glm::vec3 entry = Ground(stage.field.entryPoints[e]);
    // Only whether a point exists matters here; the search below starts from the authored entry
    // point itself.
    if (!mesh.NearestPoint(entry, nullptr, kEntryReach))
      return {field, "the entry point is farther than " + Units(kEntryReach) + " from the walkable area"};
    const NavPath path = mesh.FindPath(entry, goalOnMesh);
    // A partial path is refused, and so is a complete one that ends kGoalReach or more from the
    // goal's point on the mesh. The test for no corners must come before back(), which is
    // undefined on an empty vector.
    if (path.status != NavPath::Status::Complete || path.corners.empty() ||
        glm::distance(path.corners.back(), goalOnMesh) >= kGoalReach)
      return {field, "no way from the entry point to the goal on the walkable area"};
  }
  return {};
}

// A stage its enemies cannot walk is refused before anything else is built.
void BuildNavigation(Engine& engine, const StageData& stage, const std::string& file) {
  NavMeshDef def;
  def.source = stage.name + " field";
  for (const auto& poly : stage.field.walkable) def.walkable.push_back(NavPolygon{poly});
  for (const FieldObstacle& o : stage.field.obstacles)
    def.obstacles.push_back(NavPolygon::Box(o.box.center, o.box.size, o.box.rotation));
  GameObject* go = engine.world().Create("NavMesh");
  auto* surface = go->AddComponent<NavMeshSurface>();
  std::pair<std::string, std::string> problem;
  // WalkProblem dereferences the surface's mesh, so it runs only after Build has succeeded. Both
  // branches fill the pair the same way, field first and reason second; an empty field means the
  // stage is accepted.
  if (!surface->Build(def))
    problem = {"field.walkable", "the navigation mesh cannot be built: " + surface->error()};
  else
    problem = WalkProblem(stage, *surface->mesh());
  // The object is removed at once, before the throw, so that the notice built after a refusal does
  // not share the world with a rejected mesh.
  if (!problem.first.empty()) {
    engine.world().DestroyImmediate(go);
    throw DataError(file + ": field " + problem.first + ": " + problem.second);
  }
  engine.Service<Navigation>().Prewarm(Ground(stage.field.goal));
}

void BuildController(Engine& engine, const StageData& stage) {
  GameObject* go = engine.world().Create("InGameManager");
  // The spawner first, so that its first frame has counted the waves when
  // the controller writes them on the screen.
  auto* generator = go->AddComponent<mbEnemyGenerator>();
  generator->m_enemyGene = stage.waves;
  auto* manager = go->AddComponent<mbInGameManager>();
  // The loader's StageData is a local that ends with the build, so whatever the battle needs later
  // has to be handed to the components here.
  manager->m_life = stage.m_life;
  manager->m_cost = stage.m_cost;
  manager->m_nextScene = stage.m_nextScene;
  manager->m_unlockStageName = stage.m_unlockStageName;
  manager->m_secretStage = stage.m_secretStage;
  // These are template names, not objects. The first two are the keys under which
  // RegisterBattleScreen registers its builders.
  manager->m_Canvas_InGameMain = kBattleScreenTemplate;
  manager->m_Canvas_InGameStart = kBattleStartTemplate;
  manager->m_Canvas_MameBonus = kMameBonusTemplate;
  go->AddComponent<mbSceneMover>();
  // The first battle of the run brings the ad component; it stays from then on.
  BuildGoogleAdsObject(engine.world());
}

// Every template a wave names must exist, and a wave's enemies must be enemies.
void CheckTemplates(Engine& engine, const StageData& stage, const std::filesystem::path& file) {
  const auto& catalog = engine.Service<EnemyTemplateCatalog>();
  const auto& waves = stage.waves.m_waves;
  for (size_t w = 0; w < waves.size(); ++w) {
    const std::string at = file.string() + ": field m_enemyGene.m_waves[" + std::to_string(w) + "]";
    // An empty m_ufo is accepted and skipped. Entries of m_enemy have no such exception: an empty
    // string there is looked up like any other name.
    if (!waves[w].m_ufo.empty() && !engine.resources().Has(waves[w].m_ufo))
      throw DataError(at + ".m_ufo: no template " + Quote(waves[w].m_ufo));
    for (size_t k = 0; k < waves[w].m_enemy.size(); ++k) {
      const std::string& path = waves[w].m_enemy[k];
      const std::string field = at + ".m_enemy[" + std::to_string(k) + "]: ";
      if (!engine.resources().Has(path)) throw DataError(field + "no template " + Quote(path));
      // Asked after Has, so a missing template and one of the wrong kind give different messages.
      if (!catalog.IsEnemy(path)) throw DataError(field + "the template " + Quote(path) + " is not an enemy");
    }
  }
}

}  // namespace

// Neither checks the waves' templates nor catches the DataError that BuildNavigation throws; a
// caller other than the stage loader has to do both itself.
void BuildBattleScene(Engine& engine, const StageData& stage, const std::filesystem::path& file) {
  World& world = engine.world();
  BuildNavigation(engine, stage, file.empty() ? stage.name : file.string());
  BuildCamera(world, stage.field);
  BuildField(world, stage.field);
  BuildController(engine, stage);
}

std::vector<std::string> StageNames(const std::filesystem::path& stagesDir) {
  std::vector<std::string> names;
  std::error_code ec;
  // With the error code, a folder that cannot be opened gives an empty list instead of an
  // exception. Only the exact extension ".json" counts, and "Stage_1.json" yields "Stage_1".
  for (const auto& entry : std::filesystem::directory_iterator(stagesDir, ec))
    if (entry.path().extension() == ".json") names.push_back(entry.path().stem().string());
  // Directory iteration has no defined order; sorting makes the result the same on every system.
  std::sort(names.begin(), names.end());
  return names;
}

void RegisterStageScenes(Engine& engine, const std::filesystem::path& stagesDir,
                         const std::filesystem::path& contentDir) {
  for (const std::string& name : StageNames(stagesDir)) {
    const std::filesystem::path file = stagesDir / (name + ".json");
    engine.scenes().Register(name, [file, name, contentDir](Engine& e) {
      try {
        StageData stage = LoadStageData(file, contentDir);
        if (stage.name != name)
          throw DataError(file.string() + ": field name: " + Quote(stage.name) + " differs from the file's name " +
                          Quote(name));
        CheckTemplates(e, stage, file);
        std::optional<TutorialSheet> tutorial = LoadBattleTutorial(e, name, contentDir);
        // A battle on broken friend or enemy kinds would play on their defaults.
        e.Service<ContentProblems>().ThrowIfAny({ContentArea::Friends, ContentArea::Enemies});
        BuildBattleScene(e, stage, file);
        if (tutorial) AddBattleTutorial(e, std::move(*tutorial));
      } catch (const DataError& error) {
        e.log().Error(error.what());
        BuildContentErrorScreen(e, "Canvas_Error", "ステージを読み込めませんでした", error.what());
      }
    });
  }
}

}  // namespace mamori

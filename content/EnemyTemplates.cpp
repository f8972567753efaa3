/*
 * Turns the enemy data file into checked EnemyKind records and registers the functions that build
 * enemies, the UFO, the smoke and the bean pop-up. LoadEnemyKinds comes first and stops at the
 * first bad field; its result goes to RegisterEnemyTemplates, which stores one builder per
 * accepted kind and enters the path and picture in the catalog. An enemy's objects come into being
 * only when its builder is run with a parent.
 */
#include "content/EnemyTemplates.h"

#include "battle/mbEnemyBehaviour.h"
#include "platform/core/ContentPath.h"
#include "platform/core/DataReader.h"
#include "platform/core/Engine.h"
#include "platform/core/Quote.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIFactory.h"
#include "presentation/ParticleBurst.h"

namespace mamori {

// All or nothing: the list is returned only once each entry has passed, so a caller never sees
// half a file.
std::vector<EnemyKind> LoadEnemyKinds(const std::filesystem::path& file, const std::filesystem::path& contentDir) {
  using L = EnemyLimits;
  const nlohmann::json json = DataReader::ParseFile(file);
  DataReader root(file.string(), json);
  root.OnlyFields({"enemies"});
  DataReader list = root.Child("enemies");
  const ContentFolder content(contentDir);
  std::vector<EnemyKind> kinds;
  for (size_t i = 0, n = list.ArraySize(L::kMaxKinds, "kinds"); i < n; ++i) {
    DataReader e = list.Element(i);
    // A field outside this list is refused, so a new field must be added here as well as read
    // below.
    e.OnlyFields({"template", "m_name", "sprite", "size", "m_hp", "m_cost", "m_speed"});
    EnemyKind k;
    k.templatePath = e.String("template");
    if (k.templatePath.empty()) e.Fail("expected a template path", "template");
    // Compares with the kinds already read, and the message gives the earlier one's index. The cap
    // of 256 kinds keeps this at 32,640 comparisons at most.
    for (size_t j = 0; j < kinds.size(); ++j)
      if (kinds[j].templatePath == k.templatePath)
        e.Fail(Quote(k.templatePath) + " is already the template of enemies[" + std::to_string(j) + "]", "template");
    k.m_name = e.String("m_name");
    k.sprite = e.ContentFile("sprite", content, "picture");
    if (k.sprite.empty()) e.Fail("expected a sprite path", "sprite");
    k.size = e.Float("size", 1, 0, L::kMaxSize);
    // The range passed above includes 0, so zero needs a check of its own. The same goes for m_hp
    // and m_speed, while a cost of 0 is allowed.
    if (k.size <= 0) e.Fail("must be greater than 0", "size");
    k.m_hp = e.Float("m_hp", 0, L::kMaxHp);
    if (k.m_hp <= 0) e.Fail("must be greater than 0", "m_hp");
    k.m_cost = e.Int("m_cost", 0, L::kMaxCost);
    // An enemy that stands still never ends its battle.
    k.m_speed = e.Float("m_speed", 0, L::kMaxSpeed);
    if (k.m_speed <= 0) e.Fail("must be greater than 0", "m_speed");
    kinds.push_back(std::move(k));
  }
  return kinds;
}

namespace {

// Drawing order of what is built here: enemies 10, their gauges 11, smoke 20, the UFO 50. A higher
// number is drawn on top.
constexpr int kEnemySortingOrder = 10;

GameObject* BuildEnemy(Engine& engine, Transform* parent, const EnemyKind& kind) {
  World& world = engine.world();
  // Takes what follows the first slash: "Enemy/Enemy_Slime" becomes "Enemy_Slime". Without a
  // slash, find gives npos, npos + 1 wraps to 0, and the whole path is the name.
  const std::string name = kind.templatePath.substr(kind.templatePath.find('/') + 1);
  GameObject* root = world.Create(name, parent);
  root->SetTag("Enemy");
  AgentDef agent;
  agent.speed = kind.m_speed;
  // The picture sits on the walking object itself, so letting the agent turn it would turn the
  // picture too.
  agent.updateRotation = false;
  root->AddComponent<NavMeshAgent>(agent);

  // The picture on the walker itself: a crowd of them moves one transform each.
  auto* sprite = root->AddComponent<SpriteRenderer>();
  sprite->sprite = Sprite{kind.sprite, {0, 0, 1, 1}, {kind.size, kind.size}, {0.5f, 0.5f}};
  sprite->sortingOrder = kEnemySortingOrder;

  GameObject* gaugeObject = world.Create("HpGauge", &root->transform());
  auto* gauge = gaugeObject->AddComponent<LineRenderer>();
  // Both ends lie on the same point, so the bar has no length until its points are changed. The
  // enemy component reaches it through m_hpGuage.
  gauge->points = {glm::vec3(0), glm::vec3(0)};
  gauge->color = Color::Hex(0x3BD16F);
  gauge->width = 0.12f;
  // A dark bar a little wider than the fill: lost HP shows on grass and on path alike.
  gauge->trackColor = Color{0.1f, 0.12f, 0.1f, 0.85f};
  gauge->trackWidth = 0.2f;
  gauge->sortingOrder = kEnemySortingOrder + 1;

  // Added after the sprite and the gauge, as it is given pointers to both. The speed goes to the
  // agent above and to this component, so the two start out equal.
  auto* enemy = root->AddComponent<mbEnemyBehaviour>();
  enemy->m_name = kind.m_name;
  enemy->m_hp = kind.m_hp;
  enemy->m_cost = kind.m_cost;
  enemy->m_speed = kind.m_speed;
  enemy->m_enemySprite = sprite;
  enemy->m_hpGuage = gauge;
  return root;
}

GameObject* BuildUfo(Engine& engine, Transform* parent) {
  GameObject* root = engine.world().Create("Ufo_01", parent);
  auto* sprite = root->AddComponent<SpriteRenderer>();
  sprite->sprite = Sprite{"art/enemies/ufo.svg", {0, 0, 1, 1}, {2.4f, 1.6f}, {0.5f, 0.5f}};
  sprite->sortingOrder = 50;
  return root;
}

GameObject* BuildSmoke(Engine& engine, Transform* parent) {
  GameObject* root = engine.world().Create("03_Smoke", parent);
  auto* particles = root->AddComponent<ParticleSystem>();
  particles->sprite = Sprite{"art/effects/smoke.svg", {0, 0, 1, 1}, {1, 1}, {0.5f, 0.5f}};
  particles->lifetimeMin = 0.4f;
  particles->lifetimeMax = 0.8f;
  particles->speedMin = 0.5f;
  particles->speedMax = 1.5f;
  particles->direction = {0, 0, 1};
  particles->spreadDegrees = 180;
  particles->sizeMin = 0.4f;
  particles->sizeMax = 0.8f;
  particles->sortingOrder = 20;
  auto* burst = root->AddComponent<ParticleBurst>();
  burst->count = 8;
  // Longer than the longest particle life of 0.8 seconds, so particles released at the start have
  // faded by then.
  burst->lifeSeconds = 1.0f;
  return root;
}

// Neither the picture nor the number takes pointer hits, so a pop-up does not catch taps meant for
// what lies under it.
GameObject* BuildBeanPopup(Engine& engine, Transform* parent) {
  World& world = engine.world();
  RectTransform* root = ui::CreateRect(world, "GetMame", parent, RectDef::At({0.5f, 0.5f}, {0, 0}, {120, 60}));
  ui::CreateImage(world, "Bean", root, RectDef::At({0, 0.5f}, {30, 0}, {56, 56}), Color::White(),
                  Sprite{"art/effects/bean.svg"})
      ->raycastTarget = false;
  Text* label = ui::CreateText(world, "Num", root, RectDef::At({1, 0.5f}, {-36, 0}, {72, 60}), "1", 44,
                               Color::Hex(0x7A4A1A));
  label->raycastTarget = false;
  return &root->gameObject();
}

}  // namespace

void RegisterEnemyTemplates(Engine& engine, const std::vector<EnemyKind>& kinds) {
  // These three come before the kinds, so that the check below already finds their paths taken.
  engine.resources().Register(kUfoTemplate, BuildUfo);
  engine.resources().Register(kSmokeTemplate, BuildSmoke);
  engine.resources().Register(kBeanPopupTemplate, BuildBeanPopup);
  auto& catalog = engine.Service<EnemyTemplateCatalog>();
  for (const EnemyKind& kind : kinds) {
    // An enemy kind may not take the place of another template ("UI/Canvas_Loading").
    if (engine.resources().Has(kind.templatePath) && !catalog.IsEnemy(kind.templatePath)) {
      engine.log().Error("enemy kind " + Quote(kind.m_name) + ": " + Quote(kind.templatePath) +
                         " is the path of another template; the kind is left out");
      continue;
    }
    // The builder keeps its own copy of the kind, so the caller's list need not outlive this call.
    engine.resources().Register(kind.templatePath,
                                [kind](Engine& e, Transform* parent) { return BuildEnemy(e, parent, kind); });
    // Reached only after the registration, so the catalog lists no kind that was left out.
    catalog.Add(kind.templatePath, kind.sprite);
  }
}

}  // namespace mamori

/*
 * Loads the shipped stage files and checks the campaign as a whole. One test opens each stage in
 * the real battle scene, finds the walkers' routes on its navigation mesh and tries ground points
 * as a tap would, to see that friends of each kind have a useful place. The others read only the
 * data: that clears and ranks open the right stages, and that each enemy kind is sent by some
 * wave.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <set>

#include "battle/StageData.h"
#include "story/StorySceneNames.h"
#include "content/BattleScene.h"
#include "content/EnemyTemplates.h"
#include "content/FriendTemplates.h"
#include "friends/ParamFriend.h"
#include "game/eLayers.h"
#include "battle/mbInGameManager.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/Navigation.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "tests/battle/BattleWorld.h"

namespace mamori {
namespace {
using namespace mamori::test;

// The shipped stage files, as a player meets them.
struct CampaignStagesTest : BattleWorld {
  static std::string StagesDir() { return ContentDir() + "/stages"; }
  // Goes through the game's own loader, so a stage file with an error throws here and fails the
  // test that asked for it.
  static StageData Load(const std::string& name) { return LoadStageData(StagesDir() + "/" + name + ".json", ContentDir()); }

  // Whether a tap on this ground point reaches the field and places a friend
  // there: not under a panel, not forbidden ground, not on an obstacle, on the ground.
  bool Placeable(const glm::vec3& at) {
    Camera* camera = Camera::main(engine);
    const glm::vec3 s = camera->WorldToScreenPoint(at);
    const Rect view = camera->pixelRect();
    // The left and top edges belong to the view, the right and bottom ones do not. A point off the
    // screen cannot be tapped.
    if (s.x < view.x || s.y < view.y || s.x >= view.x + view.w || s.y >= view.y + view.h) return false;
    Graphic* top = engine.Service<EventSystem>().Raycast({s.x, s.y});
    // The topmost graphic has to be the field's own tap area; a panel lying over it would take the
    // tap.
    if (!top || top->gameObject().name() != "SelectFriend_Collision") return false;
    RaycastHit hit;
    if (!engine.Service<Physics>().Raycast(camera->ScreenPointToRay({s.x, s.y}), hit, Physics::kInfinity,
                                           ~LayerBit(eLayers::IgnoreRaycast)))
      return false;
    // The nearest hit decides, leaving out the IgnoreRaycast layer. An obstacle in front of the
    // ground has another layer and so refuses the spot.
    return hit.gameObject()->layer() == LayerIndex(eLayers::FriendGeneAvaible);
  }
};

// The spawner's rule: One to Three are themselves, anything else is entry point 0.
size_t EntryIndex(EntryPoint p) {
  // For example 2 stays 2, while 0, 4 or -1 give 0.
  const int v = static_cast<int>(p);
  return v >= 1 && v <= 3 ? static_cast<size_t>(v) : 0;
}

// Points every quarter unit along a route.
std::vector<glm::vec3> Along(const NavPath& path) {
  std::vector<glm::vec3> points;
  for (size_t i = 1; i < path.corners.size(); ++i) {
    const glm::vec3 a = path.corners[i - 1], b = path.corners[i];
    const float length = glm::distance(a, b);
    // Stops short of the leg's end, which the next leg adds as its start: a leg of 0.6 gives
    // points at 0, 0.25 and 0.5. A leg of length zero adds nothing, so there is no division by
    // zero.
    for (float d = 0; d < length; d += 0.25f) points.push_back(a + (b - a) * (d / length));
  }
  // The last corner starts no leg, so it is added here; a path of a single corner still gives that
  // one point.
  if (!path.corners.empty()) points.push_back(path.corners.back());
  return points;
}

TEST_F(CampaignStagesTest, EveryRouteReachesTheGoalAndEveryFriendKindCanStandWithinRangeOfIt) {
  std::vector<ParamFriend> kinds;
  for (eFriendID id : kAllFriendIDs) kinds.push_back(LoadFriendKind(ContentDir() + "/" + kFriendDataFolder, id));
  const std::vector<std::string> names = StageNames(StagesDir());
  // Thirty campaign stages and three secret ones. This also keeps the loop from passing on an
  // empty folder.
  ASSERT_GE(names.size(), 33u);
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    const StageData stage = Load(name);
    ASSERT_TRUE(engine.scenes().LoadNow(name));
    Frames(2);
    ASSERT_EQ(engine.log().Count(LogLevel::Error), 0);
    // Fetched again for each stage, after its scene has loaded, since the mesh belongs to the
    // current field.
    const NavMesh* mesh = engine.Service<Navigation>().mesh();
    ASSERT_NE(mesh, nullptr);
    const glm::vec3 goal{stage.field.goal.x, 0, stage.field.goal.y};

    // The ground's spots a friend may take, once per stage.
    std::vector<glm::vec3> spots;
    // Tries a grid of quarter units over the whole ground, both edges included: 20 by 12 makes 81
    // by 49, or 3969 taps. The result does not depend on the friend's kind, so it is shared by the
    // checks below.
    const glm::vec2 half = stage.field.groundSize * 0.5f;
    for (float x = -half.x; x <= half.x; x += 0.25f)
      for (float z = -half.y; z <= half.y; z += 0.25f)
        if (Placeable({x, 0, z})) spots.push_back({x, 0, z});
    ASSERT_FALSE(spots.empty());

    // Only entry points that some wave uses need a route; a set keeps each from being checked
    // twice.
    std::set<size_t> used;
    for (const Wave& wave : stage.waves.m_waves) used.insert(EntryIndex(wave.m_entryPoint));
    for (size_t entry : used) {
      SCOPED_TRACE("entry point " + std::to_string(entry));
      const glm::vec2 e = stage.field.entryPoints[entry];
      const NavPath path = mesh->FindPath({e.x, 0, e.y}, goal);
      // A partial path would also have corners, but would end short of the goal.
      ASSERT_EQ(path.status, NavPath::Status::Complete);
      ASSERT_FALSE(path.corners.empty());
      EXPECT_LT(glm::distance(path.corners.back(), goal), 1.0f) << "the enemies end their walk at the goal";
      const std::vector<glm::vec3> route = Along(path);
      for (const ParamFriend& kind : kinds) {
        // One pair is enough: a free spot and a route point no farther apart than the kind's
        // attack radius.
        const bool covered = std::any_of(spots.begin(), spots.end(), [&](const glm::vec3& s) {
          return std::any_of(route.begin(), route.end(),
                             [&](const glm::vec3& r) { return glm::distance(s, r) <= kind.m_atkRadius; });
        });
        EXPECT_TRUE(covered) << kind.m_name << " (radius " << kind.m_atkRadius << ") has nowhere to stand";
      }
    }
  }
}

// The campaign runs from Stage_01 to Stage_30, one clear opening the next;
// three secret stages hang off it, each opened by its own rank (the last
// stage's is B: with friends at level 1 it is not cleared without losses).
TEST_F(CampaignStagesTest, EachClearOpensTheNextStageAndTheLastOpensNothing) {
  const std::vector<std::string> names = StageNames(StagesDir());
  const std::set<std::string> known(names.begin(), names.end());
  // The first stage is put in by hand, as the start of the campaign that no clear has to open.
  std::set<std::string> reached{"Stage_01"};
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    const StageData stage = Load(name);
    EXPECT_EQ(stage.name, name);
    // A clear leads into the stage's story scene where it has one, else back to the stage select.
    const std::string story = StorySceneAfter(name);
    EXPECT_EQ(stage.m_nextScene, story.empty() ? "01_SelectLevel" : story);
    for (const std::string& opened : {stage.m_unlockStageName, stage.m_secretStage.m_unlockStageName})
      if (!opened.empty()) {
        EXPECT_TRUE(known.count(opened)) << opened << " is no stage";
        reached.insert(opened);
      }
  }
  // Comparing the whole sets catches a stage that nothing opens. The order of the campaign is
  // followed separately below.
  EXPECT_EQ(reached, known) << "every stage can be opened";

  std::string at = "Stage_01";
  // Follows the chain by name: n = 1 expects Stage_02 and n = 29 expects Stage_30, which is where
  // the walk ends.
  for (int n = 1; n < 30; ++n) {
    char next[16];
    std::snprintf(next, sizeof next, "Stage_%02d", n + 1);
    EXPECT_EQ(Load(at).m_unlockStageName, next) << at;
    at = next;
  }
  EXPECT_EQ(at, mbInGameManager::kLastStageScene);
  EXPECT_EQ(Load(at).m_unlockStageName, "") << "nothing comes after the last stage";

  struct Secret {
    const char* from;
    const char* opens;
    SecretStage::NeedClearRank rank;
  };
  for (const Secret& s : {Secret{"Stage_10", "Stage_EX1", SecretStage::NeedClearRank::S},
                          Secret{"Stage_20", "Stage_EX2", SecretStage::NeedClearRank::A},
                          Secret{"Stage_30", "Stage_EX3", SecretStage::NeedClearRank::B}}) {
    const StageData from = Load(s.from);
    EXPECT_EQ(from.m_secretStage.m_unlockStageName, s.opens) << s.from;
    EXPECT_EQ(from.m_secretStage.m_needClearRank, s.rank) << s.from;
    const StageData secret = Load(s.opens);
    // Secret stages are dead ends: clearing one opens neither a normal stage nor another secret
    // one.
    EXPECT_EQ(secret.m_unlockStageName, "") << s.opens;
    EXPECT_EQ(secret.m_secretStage.m_unlockStageName, "") << s.opens;
  }
}

TEST_F(CampaignStagesTest, EveryEnemyKindWalksSomewhereInTheCampaign) {
  // Gathers the template paths from all waves of all stages, then looks up each kind of the enemy
  // list in them.
  std::set<std::string> sent;
  for (const std::string& name : StageNames(StagesDir()))
    for (const Wave& wave : Load(name).waves.m_waves) sent.insert(wave.m_enemy.begin(), wave.m_enemy.end());
  for (const EnemyKind& kind : LoadEnemyKinds(ContentDir() + "/data/enemies.json", ContentDir()))
    EXPECT_TRUE(sent.count(kind.templatePath)) << kind.templatePath << " is in no wave";
}

}  // namespace
}  // namespace mamori

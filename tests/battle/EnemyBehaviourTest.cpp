/*
 * Plays small stages in a battle world and drives their enemies by hand with DecrementHP, then
 * checks what a hit, a death, a walk or a break-through changes in the manager, the screen, the
 * save and the drawn frame. The usual order is PlayWith, which loads a stage whose first wave
 * holds the enemies under test, then Started, which waits until they are there and have run a
 * frame, and then the hits or the watching. Cost and beans add up over a battle, so tests that
 * kill several enemies compare readings from just before and just after a kill.
 */
#include <gtest/gtest.h>

#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "progress/save.h"
#include "tests/battle/BattleWorld.h"

namespace mamori {
namespace {
using namespace mamori::test;

struct EnemyBehaviourTest : BattleWorld {
  // A stage whose first wave puts `enemies` at entry point `entry`; a far later
  // wave keeps the battle from being cleared meanwhile.
  void PlayWith(const std::string& name, std::vector<std::string> enemies, EntryPoint entry = EntryPoint::Zero,
                int life = 20) {
    StageData s = SmallStage(name);
    s.m_life = life;
    // The last argument is the interval, and a wave's first enemy comes one interval after the
    // wave is sent. With 0.25 s for both delay and interval, enemy 1 appears at about 0.5 s and
    // enemy 24 at about 6.25 s, long before the wave at 1000 s.
    s.waves.m_waves = {MakeWave(0.25f, entry, std::move(enemies), 0.25f),
                       MakeWave(1000, EntryPoint::Zero, {"Test/Still"})};
    // GoogleTest's ASSERT macros need a function that returns void, so PlayWith hands nothing
    // back, while Started returns a list and has to use EXPECT.
    ASSERT_NO_FATAL_FAILURE(Play(s));
  }
  // Waits until `n` enemies have had their first frame.
  std::vector<mbEnemyBehaviour*> Started(size_t n) {
    EXPECT_TRUE(RunUntil([&] { return LiveEnemies().size() >= n; }));
    // The wait can end in the very frame that made the newest enemy, before its Start has run.
    Frame();
    return LiveEnemies();
  }
  // Finds the bean pop-ups by name among the direct children of their holder, and gives an empty
  // list if there is no holder. Those already marked for destruction are skipped, so a pop-up
  // stops counting as soon as it is due to go.
  std::vector<GameObject*> BeanPopups() {
    std::vector<GameObject*> out;
    if (GameObject* holder = engine.world().Find("SelectFriend_Collision"))
      for (Transform* child : holder->transform().children())
        if (child->gameObject().name() == "GetMame(Clone)" && !child->gameObject().destroyPending())
          out.push_back(&child->gameObject());
    return out;
  }
};

// The 250 HP enemy must pay 25 and drop 2 beans or none, the smaller one 4 and 1. Since the draw
// is random, the test checks each death for consistency and then the number of drops over all 24.
TEST_F(EnemyBehaviourTest, ADeathPaysTheCostAndSometimesDropsBeansByTheMaximumHp) {
  struct Case {
    const char* enemy;
    int cost;
    int beans;
  };
  const Case cases[] = {{"Test/Still250", 25, 2}, {"Test/Still40", 4, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.enemy);
    PlayWith(std::string("Stage_") + (c.beans == 2 ? "H250" : "H40"), Copies(24, c.enemy), EntryPoint::Zero);
    std::vector<mbEnemyBehaviour*> enemies = Started(24);
    ASSERT_EQ(enemies.size(), 24u);
    int drops = 0;
    for (mbEnemyBehaviour* e : enemies) {
      // No frame runs between these readings and the checks after the kill, so an older pop-up
      // cannot run out in between and spoil the difference.
      const int cost = manager()->Cost();
      const int beans = screen()->tempGetMameNum;
      const size_t popups = BeanPopups().size();
      // The first hit takes half and the second exactly what is left: 250 goes to 125 and then to
      // 0, so reaching zero is enough to die.
      e->DecrementHP(e->m_hp / 2);
      EXPECT_EQ(manager()->Cost(), cost) << "not dead yet";
      e->DecrementHP(e->m_hp);
      EXPECT_EQ(manager()->Cost(), cost + c.cost) << "paid at once";
      const int got = screen()->tempGetMameNum - beans;
      const std::vector<GameObject*> now = BeanPopups();
      if (got == 0) {
        EXPECT_EQ(now.size(), popups);
      } else {
        ++drops;
        EXPECT_EQ(got, c.beans);
        ASSERT_EQ(now.size(), popups + 1);
        EXPECT_EQ(now.back()->GetComponentInChildren<Text>()->text, std::to_string(c.beans));
      }
      Frame();
    }
    // From 4 to 20 drops pass. If each death were an even draw, 24 of them would fall outside that
    // range about 3 times in 10,000.
    EXPECT_GT(drops, 3) << "about half of the deaths drop";
    EXPECT_LT(drops, 21);
    Seconds(2.1);
    EXPECT_TRUE(BeanPopups().empty()) << "each pop-up goes after 2 seconds";
    // The beans reach the save when the battle is cleared, and here the far second wave is still
    // to come.
    EXPECT_EQ(save::Load_MameNum(), 0) << "counted for the battle only";
  }
}

// The enemies are instantiated by the test, not sent by a wave, so each can be hit before any
// frame has run for it. The bean count depends on the maximum HP, which therefore has to be known
// before Start.
TEST_F(EnemyBehaviourTest, AKillBeforeTheFirstFrameDropsBeansByTheFullHp) {
  PlayWith("Stage_Early", {}, EntryPoint::Zero);
  Frames(2);
  int drops = 0;
  for (int i = 0; i < 24; ++i) {
    // Made this frame, as a special skill may find it: no first frame yet.
    GameObject* go = engine.Instantiate("Test/Still250", glm::vec3(-8, 0, 0));
    ASSERT_NE(go, nullptr);
    auto* e = go->GetComponent<mbEnemyBehaviour>();
    ASSERT_NE(e, nullptr);
    const int beans = screen()->tempGetMameNum;
    e->DecrementHP(1000);
    const int got = screen()->tempGetMameNum - beans;
    if (got != 0) {
      ++drops;
      EXPECT_EQ(got, 2) << "HP 250 drops 2";
    }
    Frame();
  }
  EXPECT_GT(drops, 3);

  // A hit that leaves it alive still leaves the full HP as the gauge's maximum.
  GameObject* go = engine.Instantiate("Test/Still250", glm::vec3(-8, 0, 0));
  auto* e = go->GetComponent<mbEnemyBehaviour>();
  // 250 less 50 leaves 200. A maximum read from m_hp at the first frame would come out as 200 and
  // show a wounded enemy with a full gauge.
  e->DecrementHP(50);
  Frame();
  EXPECT_EQ(e->m_maxHP, 250);
  EXPECT_EQ(e->m_hp, 200);
}

TEST_F(EnemyBehaviourTest, TheBeanPopUpRisesFromTheEnemyOnTheScreen) {
  PlayWith("Stage_Pop", Copies(12, "Test/Still250"));
  GameObject* popup = nullptr;
  glm::vec3 enemyOnScreen{0};
  for (mbEnemyBehaviour* e : Started(12)) {
    // The screen point is taken before the hit, while the enemy is certainly alive. Killing goes
    // on until one of the 12 deaths drops beans.
    enemyOnScreen = Camera::main(engine)->WorldToScreenPoint(e->transform().position());
    e->DecrementHP(1000);
    if (!BeanPopups().empty()) {
      popup = BeanPopups().front();
      break;
    }
  }
  ASSERT_NE(popup, nullptr) << "no drop in 12 deaths";
  // The Ref turns null when the pop-up is destroyed, which the raw pointer would not show. After
  // the wait of 0.2 s below, `popup` must no longer be used.
  Ref<GameObject> alive = popup;
  EXPECT_EQ(popup->transform().localScale(), glm::vec3(1));
  const glm::vec3 start = popup->transform().position();
  EXPECT_NEAR(start.x, enemyOnScreen.x, 1e-3);
  EXPECT_NEAR(start.y, enemyOnScreen.y, 1e-3);
  Seconds(1);
  EXPECT_NEAR(popup->transform().position().x, start.x, 1e-3);
  // Screen y grows downwards, so rising means a smaller y.
  EXPECT_NEAR(popup->transform().position().y, start.y - 20, 0.05) << "20 pixels up the screen";
  // Looks at 1.9 s and again at 2.1 s, which puts the end of the pop-up between the two.
  Seconds(0.9);
  EXPECT_TRUE(alive.Get());
  Seconds(0.2);
  EXPECT_FALSE(alive.Get()) << "gone 2 seconds after it came";
}

TEST_F(EnemyBehaviourTest, AHitFlashesGreyOnceAndTheEarlierColourComesBack) {
  PlayWith("Stage_Fl", {"Test/Still"});
  mbEnemyBehaviour* e = Started(1).front();
  SpriteRenderer* sprite = e->m_enemySprite.Get();
  ASSERT_NE(sprite, nullptr);
  // A tint other than white tells bringing back the earlier colour apart from a plain reset to
  // white.
  const Color tint{1, 0.8f, 0.6f, 1};
  sprite->color = tint;
  const double hit = Now();
  e->DecrementHP(1);
  EXPECT_EQ(sprite->color, mbEnemyBehaviour::kFlashColor);
  EXPECT_EQ(mbEnemyBehaviour::kFlashColor, (Color{0.7f, 0.7f, 0.7f, 1}));
  Frames(2);
  e->DecrementHP(1);  // during the flash: neither longer nor grey for good
  // Time from the first hit to the first frame with the tint back, or -1 until then. A second hit
  // that restarted the flash would push it past the upper bound, and one that stored the current
  // colour as the earlier one would store grey, so the tint would not return.
  double back = -1;
  while (Now() - hit < 0.5) {
    Frame();
    if (back < 0 && sprite->color == tint) back = Now() - hit;
    if (back >= 0) {
      EXPECT_EQ(sprite->color, tint) << Now() - hit;
    }
  }
  EXPECT_GE(back, 0.05);
  EXPECT_LT(back, 0.05 + kStep);
  // Both hits count although only one flash is shown: 100 less 1 less 1.
  EXPECT_EQ(e->m_hp, 98);
}

// Flipping has to follow the direction of walking, not the side of the field: the two still
// enemies stand on opposite sides and neither is flipped.
TEST_F(EnemyBehaviourTest, TheSpriteFlipsOnlyWhileWalkingTowardsPlusX) {
  struct Case {
    const char* enemy;
    EntryPoint entry;
    bool flipped;
  };
  const Case cases[] = {{"Test/Walker", EntryPoint::Zero, true},    // left of the goal: walks to +x
                        {"Test/Walker", EntryPoint::Two, false},    // right of it: walks to -x
                        {"Test/Still", EntryPoint::Two, false},     // stands at x > 0
                        {"Test/Still", EntryPoint::Three, false}};  // stands at x < 0
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(n);
    PlayWith("Stage_Flip" + std::to_string(n++), {c.enemy}, c.entry);
    mbEnemyBehaviour* e = Started(1).front();
    const float x = e->transform().position().x;
    Frames(2);
    for (int i = 0; i < 20; ++i) {
      Frame();
      EXPECT_EQ(e->m_enemySprite->flipX, c.flipped) << i;
    }
    const float dx = e->transform().position().x - x;
    // Compared as std::string because == on two const char* would compare addresses. The distance
    // walked confirms the directions the cases assume.
    if (c.enemy == std::string("Test/Walker")) {
      EXPECT_EQ(dx > 0.1f, c.flipped) << "walked the way expected: " << dx;
    }
  }
}

TEST_F(EnemyBehaviourTest, TheHpGaugeShrinksTowardsItsLeftEnd) {
  const std::pair<float, float> cases[] = {{0, 1}, {50, 0.5f}, {75, 0.25f}};  // damage, share of the gauge left
  int n = 0;
  for (auto [damage, share] : cases) {
    SCOPED_TRACE(damage);
    PlayWith("Stage_Hp" + std::to_string(n++), {"Test/Still"});
    mbEnemyBehaviour* e = Started(1).front();
    if (damage > 0) e->DecrementHP(damage);
    Frame();
    LineRenderer* gauge = e->m_hpGuage.Get();
    ASSERT_NE(gauge, nullptr);
    EXPECT_TRUE(gauge->gameObject().activeSelf());
    ASSERT_EQ(gauge->positionCount(), 2u);
    const glm::vec3 p = e->transform().position();
    // The gauge is one unit long and centred over the enemy, with points[0] as the moving right
    // end. After 50 damage out of 100 the right end is at p.x - 0.5 + 0.5 = p.x, while the left
    // end stays at p.x - 0.5.
    const glm::vec3 right{p.x - 0.5f + share, p.y + 0.5f, p.z + 0.5f};
    const glm::vec3 left{p.x - 0.5f, p.y + 0.5f, p.z + 0.5f};
    EXPECT_LT(glm::distance(gauge->points[0], right), 1e-5f);
    EXPECT_LT(glm::distance(gauge->points[1], left), 1e-5f);
  }
}

// As the player sees it: the fill on a dark bar the gauge's full length, so
// that what is lost shows as the bar left bare.
TEST_F(EnemyBehaviourTest, TheHpGaugesFillLiesOnADarkBarOfTheFullLength) {
  const std::pair<float, float> cases[] = {{0, 1}, {50, 0.5f}, {90, 0.1f}};  // damage, share of the gauge left
  int n = 0;
  for (auto [damage, share] : cases) {
    SCOPED_TRACE(damage);
    PlayWith("Stage_HpBack" + std::to_string(n++), {"Test/Still"});
    mbEnemyBehaviour* e = Started(1).front();
    if (damage > 0) e->DecrementHP(damage);
    Frame();
    std::vector<DrawCommand> lines;
    // One enemy is on the field, so its gauge accounts for both lines. Their order matters, as the
    // later command is painted over the earlier one.
    for (const DrawCommand& c : engine.Service<RenderSystem>().Build().commands())
      if (c.kind == DrawKind::Line) lines.push_back(c);
    ASSERT_EQ(lines.size(), 2u) << "the bar, then the fill over it";
    const DrawCommand& bar = lines[0];
    const DrawCommand& fill = lines[1];
    const glm::vec3 p = e->transform().position();
    auto screenX = [&](float x) { return Camera::main(engine)->WorldToScreenPoint({x, p.y + 0.5f, p.z + 0.5f}).x; };
    // Gives the left and right ends whichever way round the line's points are stored.
    auto span = [](const DrawCommand& c) {
      return std::pair{std::min(c.points[0].x, c.points[1].x), std::max(c.points[0].x, c.points[1].x)};
    };
    ASSERT_EQ(bar.points.size(), 2u);
    ASSERT_EQ(fill.points.size(), 2u);
    EXPECT_NEAR(span(fill).first, screenX(p.x - 0.5f), 0.01f);
    EXPECT_NEAR(span(fill).second, screenX(p.x - 0.5f + share), 0.01f);
    // The bar may stick out beyond the gauge at either end but must not be shorter, so these are
    // bounds and not equalities.
    EXPECT_LE(span(bar).first, screenX(p.x - 0.5f) + 0.01f);
    EXPECT_GE(span(bar).second, screenX(p.x + 0.5f) - 0.01f);
    EXPECT_NEAR(bar.points[0].y, fill.points[0].y, 0.01f);
    EXPECT_GE(bar.width, fill.width);
    // Luminance by the Rec. 709 weights. The alpha check goes with it, since a dark but nearly
    // transparent bar would let the field show through.
    const float luminance = 0.2126f * bar.color.r + 0.7152f * bar.color.g + 0.0722f * bar.color.b;
    EXPECT_LT(luminance, 0.25f) << "a dark bar";
    EXPECT_GT(bar.color.a, 0.6f);
  }
}

TEST_F(EnemyBehaviourTest, AnEnemyDiesOnceHoweverManyHitsComeInItsLastFrame) {
  PlayWith("Stage_Once", Copies(12, "Test/Still250"));
  for (mbEnemyBehaviour* e : Started(12)) {
    const int cost = manager()->Cost();
    const int beans = screen()->tempGetMameNum;
    const size_t popups = BeanPopups().size();
    // The first hit of 300 already kills 250 HP, and the other three land on a dead enemy still
    // present in this frame. Paying for each would add 100 instead of 25.
    for (int hit = 0; hit < 4; ++hit) e->DecrementHP(300);
    EXPECT_TRUE(e->isDead());
    EXPECT_EQ(manager()->Cost(), cost + 25) << "one payment";
    EXPECT_LE(screen()->tempGetMameNum - beans, 2) << "one bean draw";
    EXPECT_LE(BeanPopups().size(), popups + 1);
    Frame();
  }
  EXPECT_EQ(LiveEnemies().size(), 0u);
}

TEST_F(EnemyBehaviourTest, AHitBeforeTheEnemysFirstFrameStillPays) {
  PlayWith("Stage_Early", {"Test/Still250"});
  // Killed in the frame it was made, before its Start found the battle.
  ASSERT_TRUE(RunUntil([&] { return engine.world().FindWithTag("Enemy") != nullptr; }));
  // Taken by tag and hit at once, because Started would run the frame that this test must do
  // without.
  auto* e = engine.world().FindWithTag("Enemy")->GetComponent<mbEnemyBehaviour>();
  const int cost = manager()->Cost();
  e->DecrementHP(1000);
  EXPECT_EQ(manager()->Cost(), cost + 25);
}

TEST_F(EnemyBehaviourTest, TheLastEnemyDyingClearsInItsFrameWithItsBeansCounted) {
  // The draw is random; play until a last kill has dropped beans.
  int withBeans = 0;
  // A round has one kill, so it takes several to see beans twice. With even draws, 20 rounds would
  // bring fewer than two drops about twice in 100,000 runs.
  for (int round = 0; round < 20 && withBeans < 2; ++round) {
    SCOPED_TRACE(round);
    StageData s = SmallStage("Stage_Last" + std::to_string(round));
    // Built here and not with PlayWith, whose far second wave would keep the kill from clearing
    // the stage.
    s.waves.m_waves = {MakeWave(0.25f, EntryPoint::Zero, {"Test/Still250"})};
    ASSERT_NO_FATAL_FAILURE(Play(s));
    mbEnemyBehaviour* e = Started(1).front();
    // Read anew in each round, as beans from an earlier round may already be in the save.
    const int stored = save::Load_MameNum();
    e->DecrementHP(1000);
    ASSERT_TRUE(manager()->m_isClear) << "in the frame of the death";
    const int beans = screen()->tempGetMameNum;
    EXPECT_TRUE(beans == 0 || beans == 2);
    withBeans += beans > 0;
    EXPECT_EQ(save::Load_MameNum(), stored + beans);
    EXPECT_EQ(screen()->m_getMameNumText->text, std::to_string(beans));
    EXPECT_EQ(manager()->Cost(), 300 + 25);
  }
  EXPECT_EQ(withBeans, 2);
}

TEST_F(EnemyBehaviourTest, TheLastLifeLostAtTheGoalIsGameOverWithTheFlashAndTheShake) {
  PlayWith("Stage_Goal", {"Test/Still"}, EntryPoint::One, 1);
  Frames(2);
  GameObject* camera = engine.world().FindWithTag("MainCamera");
  // The resting position is taken before the enemy appears at about 0.5 s, so that any later
  // offset is the shake.
  const glm::vec3 rest = camera->transform().position();
  Image* red = screen()->m_damageRedScreen.Get();
  ASSERT_FALSE(red->enabled());
  ASSERT_TRUE(RunUntil([&] { return manager()->isGameOver(); }, 2));
  EXPECT_TRUE(red->enabled());
  EXPECT_EQ(manager()->m_breakThroughEnemyCount, 1);
  bool shook = false;
  float alpha = 1;
  // Follows the flash until the scene changes: the alpha may not rise from one frame to the next
  // and stays above 0.2. Frame comes last so that the scene's name is checked before the image and
  // the camera are read again.
  while (engine.scenes().ActiveSceneName() == "Stage_Goal") {
    EXPECT_TRUE(red->enabled());
    EXPECT_LE(red->color.a, alpha);
    EXPECT_GT(red->color.a, 0.2f);
    alpha = red->color.a;
    shook = shook || glm::distance(camera->transform().position(), rest) > 1e-3f;
    Frame();
  }
  EXPECT_LT(alpha, 0.5f) << "the flash ran";
  EXPECT_TRUE(shook) << "the camera shook";
  EXPECT_EQ(engine.scenes().ActiveSceneName(), "09_GameOver");
}

TEST_F(EnemyBehaviourTest, ItWalksToTheGoalFromWhereItAppeared) {
  PlayWith("Stage_Walk", {"Test/Walker"}, EntryPoint::Zero);
  mbEnemyBehaviour* e = Started(1).front();
  EXPECT_EQ(e->m_tgt.Get(), engine.world().Find("GoalPoint"));
  EXPECT_FLOAT_EQ(e->m_agent->radius, e->RADIUS);
  EXPECT_FLOAT_EQ(e->m_agent->speed, 2);
  EXPECT_TRUE(engine.world().Find("03_Smoke(Clone)")) << "a puff of smoke where it appeared";
  // The limit is 8 s of walking and 3 s to spare.
  EXPECT_TRUE(RunUntil([&] { return manager()->m_breakThroughEnemyCount == 1; }, 16 / 2 + 3))
      << "16 units at 2 units a second";
  EXPECT_EQ(manager()->m_life, 19);
}

// A crow (2.2) sent just after an ogre (0.8) from the same entry point
// walks past it and breaks through long before it.
TEST_F(EnemyBehaviourTest, AFastEnemyOvertakesASlowOneOfItsWave) {
  PlayWith("Stage_Mix", {"Enemy/Enemy_Oni", "Enemy/Enemy_Crow"}, EntryPoint::Zero);
  ASSERT_TRUE(RunUntil([&] { return LiveEnemies().size() == 2; }));
  const double crowMade = Now();
  // At 2.2 units a second the crow needs about 7.3 s for the 16 units, while the ogre at 0.8 would
  // need 20 s and is then not halfway.
  ASSERT_TRUE(RunUntil([&] { return manager()->m_breakThroughEnemyCount == 1; }, 30));
  // 16 units at 2.2 a second, less the goal's reach, and a little to pass.
  EXPECT_LT(Now() - crowMade, 8.5);
  std::vector<mbEnemyBehaviour*> left = LiveEnemies();
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(left.front()->m_speed, 0.8f) << "the ogre is still walking";
}

}  // namespace
}  // namespace mamori

/*
 * Runs stages with hand-made waves and checks when the generator sends them, where their enemies
 * and UFOs appear, and what happens to the countdown, the music and the last-enemy flag. A wave's
 * delay runs from the sending of the wave before it, and its enemies then follow one interval
 * apart, the first of them a full interval after the send. The tests notice a send by the change
 * in GetRemainingWaveNum, and read enemy times and places from `spawns`, which a hook fills during
 * each frame. One test flies the UFOs of the shipped stages at several screen sizes, and the last
 * checks the countdown's text alone.
 */
#include <gtest/gtest.h>

#include <set>

#include "battle/mbEnemyGenerator.h"
#include "content/BattleScene.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/RenderSystem.h"
#include "content/TutorialContent.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "presentation/SoundObjects.h"
#include "tests/battle/BattleWorld.h"

namespace mamori {
namespace {
using namespace mamori::test;

// Adds a record of enemy creation to the battle world. The hook is set once in SetUp and stays for
// the whole test, so `spawns` runs on over several stages unless a test clears it.
struct EnemyGeneratorTest : BattleWorld {
  struct Spawn {
    double at;  // game time
    glm::vec3 position;
  };
  // Every enemy as it was created: read after the routines of the frame that
  // made it, before navigation moved it.
  std::vector<Spawn> spawns;

  void SetUp() override {
    BattleWorld::SetUp();
    engine.AddPhaseHook(Phase::Tweens, [this] {
      // The hook sees the same enemies frame after frame, and the insert succeeds just the first
      // time. The key joins generation and index, so an enemy given the index of an earlier one
      // still counts as new.
      for (GameObject* go : engine.world().FindAllWithTag("Enemy"))
        if (seen_.insert((uint64_t{go->id().generation} << 32) | go->id().index).second)
          spawns.push_back({Now(), go->transform().position()});
    });
  }
  // Entry points are stored as two coordinates on the ground, and the second of them is z in the
  // world.
  glm::vec3 EntryPoint3(int i) {
    const glm::vec2 p = Stage(engine.scenes().ActiveSceneName()).field.entryPoints[static_cast<size_t>(i)];
    return {p.x, 0, p.y};
  }

 private:
  // Kept when a test clears `spawns`, so enemies recorded before are not recorded again.
  std::set<uint64_t> seen_;
};

TEST_F(EnemyGeneratorTest, WavesAreSentAtTheSumsOfTheirDelays) {
  struct Case {
    float speed;
    double sends[3];  // real seconds after the first frame
  };
  // Delays of 5, 10 and 10 s add up to sends at 5, 15 and 25 s. Double speed halves these in real
  // time, which is why this test measures with RealNow.
  const Case cases[] = {{1, {5, 15, 25}}, {2, {2.5, 7.5, 12.5}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.speed);
    StageData s = SmallStage(c.speed == 1 ? "Stage_N1" : "Stage_N2");
    for (float delay : {5.0f, 10.0f, 10.0f})
      s.waves.m_waves.push_back(MakeWave(delay, EntryPoint::Zero, {"Test/Still"}));
    ASSERT_NO_FATAL_FAILURE(Play(s));
    Frame();
    const double first = RealNow();
    if (c.speed == 2) manager()->ToggleDoubleSpeed();
    Text* label = manager()->m_remindWaveText.Get();
    EXPECT_EQ(label->text, "3");
    std::vector<double> sends;
    std::vector<std::string> labels;
    int remaining = 3;
    // Runs 5 s past the latest send expected, so that a fourth change of the count would be caught
    // by the size check.
    while (RealNow() - first < 30) {
      Frame();
      if (generator()->GetRemainingWaveNum() != remaining) {
        remaining = generator()->GetRemainingWaveNum();
        sends.push_back(RealNow() - first);
        labels.push_back(label->text);
      }
    }
    ASSERT_EQ(sends.size(), 3u);
    // The narrow tolerance asks for the exact frame. A send even one frame late would fail.
    for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(sends[i], c.sends[i], 1e-6) << i;
    EXPECT_EQ(labels, (std::vector<std::string>{"2", "1", "0"}));
    EXPECT_TRUE(generator()->m_isLastWave);
  }
}

TEST_F(EnemyGeneratorTest, AHeldFirstWaveWaitsWithItsCountdownAndUfoUntilLetGo) {
  StageData s = SmallStage("Stage_H");
  s.waves.m_waves = {MakeWave(5, EntryPoint::Zero, {"Test/Still"}), MakeWave(10, EntryPoint::Zero, {"Test/Still"})};
  s.waves.m_waves[0].m_ufo = kUfoTemplate;
  ASSERT_NO_FATAL_FAILURE(Play(s));
  generator()->HoldFirstWave(true);
  // Longer than the first wave's 5 s delay, so without the hold the wave would have been sent by
  // now.
  Seconds(8);
  EXPECT_EQ(generator()->GetRemainingWaveNum(), 2);
  EXPECT_TRUE(LiveEnemies().empty());
  EXPECT_EQ(CountNamed("Ufo_01(Clone)"), 0) << "the first wave's UFO comes with its timer";
  EXPECT_EQ(manager()->m_bmcr->m_enemyDelayTimeText->text, "5");
  generator()->HoldFirstWave(false);
  // The full delay starts at the release and the held time does not count: the sends come 5 s and
  // 5 + 10 = 15 s after it.
  const double released = Now();
  std::vector<double> sends;
  int remaining = 2;
  bool ufo = false;
  while (Now() - released < 20) {
    Frame();
    ufo = ufo || CountNamed("Ufo_01(Clone)") > 0;
    if (generator()->GetRemainingWaveNum() != remaining) {
      remaining = generator()->GetRemainingWaveNum();
      sends.push_back(Now() - released);
    }
  }
  EXPECT_TRUE(ufo);
  ASSERT_EQ(sends.size(), 2u);
  EXPECT_NEAR(sends[0], 5, 0.05);
  EXPECT_NEAR(sends[1], 15, 0.05);
}

TEST_F(EnemyGeneratorTest, AWavesEnemiesComeOneIntervalApartAtItsEntryPoint) {
  StageData s = SmallStage("Stage_I");
  s.waves.m_waves = {MakeWave(2, EntryPoint::Three, Copies(4, "Test/Still"), 1.5f)};
  ASSERT_NO_FATAL_FAILURE(Play(s));
  ASSERT_TRUE(RunUntil([&] { return generator()->GetRemainingWaveNum() == 0; }));
  const double sent = Now();
  Seconds(8);
  ASSERT_EQ(spawns.size(), 4u);
  // Counted from the send: the first enemy comes after 1.5 s and not at once, the fourth at 4 x
  // 1.5 = 6 s. The 8 s of waiting leave room for a wrong fifth one to show.
  const double expected[] = {1.5, 3, 4.5, 6};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_NEAR(spawns[i].at - sent, expected[i], 1e-6) << i;
    EXPECT_EQ(spawns[i].position, EntryPoint3(3)) << "all at the wave's entry point";
  }
}

TEST_F(EnemyGeneratorTest, TheLastEnemyOfTheLastWaveSetsTheFlagWhileAnEarlierWaveStillSends) {
  StageData s = SmallStage("Stage_E");
  // The first wave goes out at 1 s, but with its interval of 10 s its first enemy is due at 11 s.
  // The second goes out at 2 s and creates its enemies at 3 s and 4 s, so the flag comes at 4 s.
  s.waves.m_waves = {MakeWave(1, EntryPoint::Zero, Copies(3, "Test/Still"), 10),
                     MakeWave(1, EntryPoint::Three, {"Test/Still", "Test/Still"}, 1)};
  ASSERT_NO_FATAL_FAILURE(Play(s));
  Frame();
  const double start = Now();
  ASSERT_TRUE(RunUntil([&] { return generator()->IsLastEnemyGenerate(); }));
  EXPECT_NEAR(Now() - start, 4, 1e-6) << "the second enemy of the wave sent at 2 s";
  EXPECT_EQ(Enemies().size(), 2u) << "the first wave has sent none of its three yet";

  // The stage can be cleared now, though two of the first wave are still to come.
  Frame();
  // Clearing needs the flag and no enemy left alive. It does not wait for enemies that an earlier
  // wave has yet to create.
  for (mbEnemyBehaviour* e : LiveEnemies()) e->DecrementHP(1000);
  Frames(2);
  EXPECT_TRUE(manager()->m_isClear);
}

// The flag is set by creating the last wave's last enemy, not by sending the wave. With an empty
// last wave that moment does not come, and the battle stays uncleared even with the field empty.
TEST_F(EnemyGeneratorTest, ALastWaveWithoutEnemiesNeverSetsTheFlag) {
  StageData s = SmallStage("Stage_V");
  s.waves.m_waves = {MakeWave(1, EntryPoint::Zero, {"Test/Still"}), MakeWave(1, EntryPoint::Zero, {})};
  ASSERT_NO_FATAL_FAILURE(Play(s));
  ASSERT_TRUE(RunUntil([&] { return generator()->m_isLastWave && LiveEnemies().size() == 1; }));
  Frame();
  LiveEnemies().front()->DecrementHP(1000);
  Seconds(20);
  EXPECT_FALSE(generator()->IsLastEnemyGenerate());
  EXPECT_FALSE(manager()->m_isClear);
  EXPECT_TRUE(Enemies().empty());
}

TEST_F(EnemyGeneratorTest, AnEntryPointOutsideOneToThreeIsEntryPointZero) {
  const std::pair<int, int> cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 0}, {7, 0}, {-1, 0}};
  StageData s = SmallStage("Stage_P");
  for (auto [value, used] : cases)
    s.waves.m_waves.push_back(MakeWave(1, static_cast<EntryPoint>(value), {"Test/Still"}, 0.5f));
  ASSERT_NO_FATAL_FAILURE(Play(s));
  Seconds(10);
  // Waves go out 1 s apart with one enemy each, 0.5 s after the send, so the seven enemies come
  // between 1.5 s and 7.5 s in the order of the cases and index i matches in both lists.
  ASSERT_EQ(spawns.size(), std::size(cases));
  for (size_t i = 0; i < spawns.size(); ++i)
    EXPECT_EQ(spawns[i].position, EntryPoint3(cases[i].second)) << "entry point value " << cases[i].first;
}

// Where the UFO of a wave is, frame by frame, from when it was brought in.
struct UfoTrack {
  // The times are game seconds with the first frame as 0, and -1 means not seen yet. The tracking
  // loop relies on that to store the first occurrence of each.
  double broughtIn = -1;
  double arrived = -1;  // first frame at the hover point
  double leaving = -1;  // first frame it moved away from it
  double gone = -1;
};

TEST_F(EnemyGeneratorTest, AUfoHoversOverItsWavesEntryAndLeavesAfterItsStay) {
  struct Case {
    const char* stage;
    int ufoWave;
    // In the second case the wave before is sent at 2 s, which brings the UFO. Its own wave
    // follows 8 s later at 10 s, with enemies at 11, 12 and 13 s, so the stay of 8 + 3 ends at 2 +
    // 11 = 13 s.
    double broughtIn;  // game seconds after the first frame
    double stay;
  };
  // The first wave's UFO comes on the first frame; a later one when the wave before is sent.
  const Case cases[] = {{"Stage_U0", 0, 0, 3 + 2}, {"Stage_U1", 1, 2, 8 + 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stage);
    StageData s = SmallStage(c.stage);
    if (c.ufoWave == 0) {
      s.waves.m_waves = {MakeWave(3, EntryPoint::Three, {"Test/Still", "Test/Still"})};
    } else {
      s.waves.m_waves = {MakeWave(2, EntryPoint::Zero, {"Test/Still"}),
                         MakeWave(8, EntryPoint::Three, Copies(3, "Test/Still"))};
    }
    s.waves.m_waves[static_cast<size_t>(c.ufoWave)].m_ufo = kUfoTemplate;
    ASSERT_NO_FATAL_FAILURE(Play(s));
    const double start = Now();  // before the first frame
    const glm::vec3 hover = EntryPoint3(3) + glm::vec3(0, 0, 1);
    UfoTrack track;
    Ref<GameObject> ufo;
    glm::vec3 last{0};
    while (Now() - start < 20) {
      Frame();
      // `start` was read before the first frame, which itself moves the clock by one step.
      const double t = Now() - start - kStep;  // the first frame is 0
      // IsSet stays true once a UFO has been stored, while Get turns null when it is destroyed.
      // Together they tell a UFO that has not come yet from one that has gone.
      if (!ufo.IsSet()) {
        if (GameObject* found = engine.world().Find("Ufo_01(Clone)")) {
          ufo = found;
          track.broughtIn = t;
          const glm::vec3 onScreen = Camera::main(engine)->WorldToScreenPoint(found->transform().position());
          EXPECT_LT(onScreen.y, engine.Service<Screen>().height / 3) << "it comes in at the top of the field";
          EXPECT_NEAR(onScreen.z, 0, 1e-3);
        }
      } else if (!ufo.Get()) {
        if (track.gone < 0) {
          track.gone = t;
          const glm::vec3 onScreen = Camera::main(engine)->WorldToScreenPoint(last);
          EXPECT_GT(onScreen.y, engine.Service<Screen>().height * 2 / 3) << "it leaves towards the bottom";
        }
      } else {
        // Remembered because a destroyed UFO can no longer be asked where it was when it left.
        last = ufo->transform().position();
        const float off = glm::distance(last, hover);
        if (track.arrived < 0 && off < 1e-4f) track.arrived = t;
        if (track.arrived >= 0 && track.leaving < 0 && off >= 1e-4f) track.leaving = t;
      }
    }
    EXPECT_NEAR(track.broughtIn, c.broughtIn, 1e-6);
    EXPECT_NEAR(track.arrived, c.broughtIn + 2, 1e-6) << "2 seconds of flight";
    // Tweens move from the frame after they start: first seen off the point within a frame of the stay's end.
    EXPECT_GT(track.leaving, c.broughtIn + c.stay - 1e-6);
    EXPECT_LE(track.leaving, c.broughtIn + c.stay + kStep + 1e-6);
    EXPECT_NEAR(track.gone, c.broughtIn + c.stay + 2, kStep * 1.01) << "destroyed 2 seconds after it starts leaving";
    std::vector<double> enemiesOfItsWave;
    // In the second case the other wave uses entry point Zero, so the position alone picks out the
    // enemies of the UFO's wave.
    for (const Spawn& spawn : spawns)
      if (spawn.position == EntryPoint3(3)) enemiesOfItsWave.push_back(spawn.at - start - kStep);
    // Otherwise the next case would find this case's enemies at the same entry point.
    spawns.clear();
    ASSERT_FALSE(enemiesOfItsWave.empty());
    EXPECT_NEAR(enemiesOfItsWave.back(), c.broughtIn + c.stay, 1e-6)
        << "with 1 s intervals it leaves as its last enemy comes";
  }
}

// Every UFO of the shipped stages, as drawn, from when it comes to when it
// has gone: whole inside the field's view and clear of the HUD's panels, at
// 16:9 and at shapes where the aspect camera shows bars.
TEST_F(EnemyGeneratorTest, UfosFlyInsideTheFieldsViewAndClearOfTheHud) {
  const char* kHud[] = {"Life", "Cost", "Wave", "x2", "Pause", "FriendCountUI"};
  const glm::ivec2 sizes[] = {{1920, 1080}, {1280, 720}, {1440, 1080}, {2560, 1080}, {1080, 1920}};
  int ufosSeen = 0;
  for (const std::string& stage : StageNames(ContentDir() + "/stages")) {
    for (glm::ivec2 size : sizes) {
      SCOPED_TRACE(stage + " at " + std::to_string(size.x) + "x" + std::to_string(size.y));
      engine.Service<Screen>().width = size.x;
      engine.Service<Screen>().height = size.y;
      ASSERT_TRUE(engine.scenes().LoadNow(stage));
      SwitchOffBattleTutorial(engine);
      Frame();
      manager()->m_life = 1'000'000;  // nobody defends: the battle must last to its last UFO
      const std::vector<Wave>& waves = generator()->m_waves;
      double end = 0;
      int ufoWaves = 0;
      for (const Wave& w : waves) {
        // Adds up the delays to the last send. The extra 60 s are a limit for the loop below,
        // which normally ends sooner.
        end += w.m_delayTimeSec;
        ufoWaves += !w.m_ufo.empty();
      }
      end += Now() + 60;
      std::set<uint64_t> seen;
      // Shared by both checks below, so a stage at one size reports at most three failures and not
      // one for every tick.
      int faults = 0;
      // Stops once the last wave is sent, no UFO is left and as many have been seen as there are
      // waves with one.
      while (Now() < end && !(generator()->m_isLastWave && generator()->Ufos().empty() &&
                               static_cast<int>(seen.size()) == ufoWaves)) {
        engine.Tick(1.0 / 16);
        const std::vector<GameObject*> ufos = generator()->Ufos();
        if (ufos.empty()) continue;
        const Camera* camera = Camera::main(engine);
        const Rect view = camera->pixelRect();
        std::vector<std::pair<const char*, Rect>> hud;
        for (const char* name : kHud) {
          GameObject* panel = engine.world().Find(name);
          ASSERT_NE(panel, nullptr) << name;
          hud.emplace_back(name, dynamic_cast<RectTransform*>(&panel->transform())->screenBounds());
        }
        // Draw commands name an image and not the object it came from, so the UFO's quads are
        // recognised by the images of its sprites.
        std::set<std::string> pictures;
        for (GameObject* ufo : ufos) {
          seen.insert((uint64_t{ufo->id().generation} << 32) | ufo->id().index);
          std::vector<SpriteRenderer*> sprites;
          ufo->GetComponentsInChildren(sprites);
          for (SpriteRenderer* sprite : sprites) pictures.insert(std::string(sprite->sprite.image.str()));
        }
        for (const DrawCommand& c : engine.Service<RenderSystem>().Build().commands()) {
          if (c.kind != DrawKind::Quad || !pictures.count(std::string(c.image.str()))) continue;
          // A quad may be turned, so the box is taken from the smallest and largest coordinates of
          // all four corners.
          const glm::vec2 lo = glm::min(glm::min(c.corners[0], c.corners[1]), glm::min(c.corners[2], c.corners[3]));
          const glm::vec2 hi = glm::max(glm::max(c.corners[0], c.corners[1]), glm::max(c.corners[2], c.corners[3]));
          const Rect box{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
          // Half a pixel of slack on each side allows for rounding.
          const bool inside = box.x >= view.x - 0.5f && box.y >= view.y - 0.5f && box.xMax() <= view.xMax() + 0.5f &&
                              box.yMax() <= view.yMax() + 0.5f;
          if (!inside && faults++ < 3)
            ADD_FAILURE() << "at " << Now() << " s the UFO (" << box.x << "," << box.y << " " << box.w << "x" << box.h
                          << ") leaves the view (" << view.x << "," << view.y << " " << view.w << "x" << view.h << ")";
          for (const auto& [name, panel] : hud) {
            // Sharing an edge gives an overlap of zero width or height and is allowed.
            const Rect over = box.Intersect(panel);
            if (over.w > 0 && over.h > 0 && faults++ < 3)
              ADD_FAILURE() << "at " << Now() << " s the UFO (" << box.x << "," << box.y << " " << box.w << "x"
                            << box.h << ") is over " << name;
          }
        }
      }
      EXPECT_EQ(static_cast<int>(seen.size()), ufoWaves) << "every UFO wave's UFO came";
      ufosSeen += static_cast<int>(seen.size());
    }
  }
  // Without this the test would pass with nothing checked if no stage had a UFO.
  EXPECT_GT(ufosSeen, 0);
}

TEST_F(EnemyGeneratorTest, OneMusicObjectAtATimeAndAWaveWithoutMusicKeepsIt) {
  StageData s = SmallStage("Stage_M");
  s.waves.m_sound.m_bgm = "sounds/bgm_battle_meadow.ogg";
  // The waves go out at 1, 2 and 3 s: the first has no sound of its own, the second brings a new
  // track and the third just an effect, so the track should change once.
  s.waves.m_waves = {MakeWave(1, EntryPoint::Zero, {"Test/Still"}), MakeWave(1, EntryPoint::Zero, {"Test/Still"}),
                     MakeWave(1, EntryPoint::Zero, {"Test/Still"})};
  s.waves.m_waves[1].m_sound.m_bgm = "sounds/se_bean_drop.ogg";
  s.waves.m_waves[1].m_sound.m_bgmVolume = 0.3f;
  s.waves.m_waves[2].m_sound.m_se = "sounds/se_button.ogg";
  ASSERT_NO_FATAL_FAILURE(Play(s));
  AudioSystem& audio = engine.Service<AudioSystem>();
  // Looks the object up by name at each call, because a new track comes with a new object and a
  // kept pointer would go stale.
  auto music = [&]() -> AudioSource* {
    GameObject* go = engine.world().Find(kBGMObjectName);
    return go ? go->GetComponent<AudioSource>() : nullptr;
  };
  Frame();
  ASSERT_NE(music(), nullptr);
  EXPECT_EQ(music()->clip, audio.LoadClip("sounds/bgm_battle_meadow.ogg"));
  EXPECT_TRUE(music()->loop);
  EXPECT_FLOAT_EQ(music()->volume, 0.5f);
  Ref<GameObject> stageMusic = &music()->gameObject();

  std::vector<int> remainingAtChange;
  Ref<GameObject> current = stageMusic;
  bool sawEffect = false;
  while (Now() < 5) {
    Frame();
    EXPECT_EQ(CountNamed(kBGMObjectName), 1) << Now();
    if (music() && &music()->gameObject() != current.Get()) {
      current = &music()->gameObject();
      // The count at the change tells which wave caused it: 1 remaining means the second of three
      // has just been sent.
      remainingAtChange.push_back(generator()->GetRemainingWaveNum());
    }
    sawEffect = sawEffect || CountNamed(kSEObjectName) > 0;
  }
  EXPECT_EQ(remainingAtChange, std::vector<int>{1}) << "replaced once, by the second wave's track";
  EXPECT_FALSE(stageMusic.Get());
  EXPECT_EQ(music()->clip, audio.LoadClip("sounds/se_bean_drop.ogg"));
  EXPECT_FLOAT_EQ(music()->volume, 0.3f);
  EXPECT_TRUE(sawEffect) << "the third wave's sound effect";
}

TEST_F(EnemyGeneratorTest, TheCountdownShowsTheSecondsToTheNextWaveAndStopsAfterTheLast) {
  StageData s = SmallStage("Stage_T");
  s.waves.m_waves = {MakeWave(5, EntryPoint::Zero, {"Test/Still"}), MakeWave(3, EntryPoint::Zero, {"Test/Still"})};
  ASSERT_NO_FATAL_FAILURE(Play(s));
  Frame();
  Text* label = generator()->m_enemyDelayTimeText.Get();
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label, screen()->m_enemyDelayTimeText.Get()) << "handed over by the controller";
  EXPECT_EQ(label->text, "5");
  // The text is rounded to whole seconds, so 3.23 shows as 3.
  Seconds(1.75);  // 3.23 s left
  EXPECT_EQ(label->text, "3");
  Seconds(3.25);  // the first wave is sent; 3 s to the second
  EXPECT_EQ(generator()->GetRemainingWaveNum(), 1);
  // The send falls at the end of the 5 s, and one more frame lets the label show the second wave's
  // delay.
  Frame();
  EXPECT_EQ(label->text, "3");
  Seconds(3);
  ASSERT_TRUE(generator()->m_isLastWave);
  const std::string last = label->text;
  // The number behind the label is compared too, as a count still running could hide behind an
  // unchanged text.
  const float count = generator()->m_countTime;
  Seconds(5);
  EXPECT_EQ(label->text, last) << "no longer changed";
  EXPECT_EQ(generator()->m_countTime, count);
}

// Rounding comes before the separators: 999.5 becomes 1000 and then "1,000". Halves such as 4.5 go
// up, not to the even neighbour, and -0.4 rounds to zero, which must lose its sign.
TEST(FormatCountdownTest, WholeSecondsWithThousandsSeparatorsAndNoMinusZero) {
  const std::pair<float, const char*> cases[] = {
      {0, "0"},          {0.4f, "0"},          {-0.4f, "0"},        {-0.0f, "0"},
      {4.49f, "4"},      {4.5f, "5"},          {59.6f, "60"},       {999.4f, "999"},
      {999.5f, "1,000"}, {1234.4f, "1,234"},   {123456, "123,456"}, {1234567, "1,234,567"},
      {-1.6f, "-2"},     {-1234.6f, "-1,235"},
  };
  for (auto [seconds, text] : cases) EXPECT_EQ(FormatCountdown(seconds), text) << seconds;
}

}  // namespace
}  // namespace mamori

/*
 * Drives the special skills through the skill screen and through direct calls, and checks their
 * effects on the battle. The usual path is to fill a kind to its limit, tap its button, sit out a
 * cut-in that freezes game time, and then look at the skill's effect. Cut-ins and the sound are
 * measured in real time, while descriptions, slowdowns and attack boosts run in game time. Tests
 * that call an SS_ function directly skip the button, the cut-in and the once-a-battle rule. A
 * frame is 1/64 of a second, and many checks sit just before and just after a time limit.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/Pointer.h"
#include "tests/friends/SkillWorld.h"

namespace mamori {
namespace {
using namespace mamori::test;

constexpr eFriendID k001 = eFriendID::Friend001, k002 = eFriendID::Friend002, k003 = eFriendID::Friend003,
                    k004 = eFriendID::Friend004, k005 = eFriendID::Friend005, k006 = eFriendID::Friend006;

struct SpecialSkillTest : SkillWorld {
  // Looks the camera up by tag on each call, so it gives null once the camera has been destroyed.
  GameObject* Camera() { return engine.world().FindWithTag("MainCamera"); }
  int Lives() { return manager()->m_life; }
  // Clicks the screen's own control instead of setting the clock, so the battle's record of the
  // chosen speed changes too.
  void PressX2() { Click(screen()->m_x2Root.Get()); }
  void PressPause() { Click(screen()->m_pauseRoot.Get()); }
  bool PauseShown() { return screen()->m_pauseFullScreenImg->activeSelf(); }
  // The test is inverted: double speed is on while the picture for the inactive state is disabled.
  bool X2Shown() { return !screen()->m_inactiveX2Img->enabled(); }
};

// ---- The button ----

TEST_F(SpecialSkillTest, TheButtonShowsOnlyOnceTheKindIsAtItsLimit) {
  for (eFriendID id : kAllFriendIDs) EXPECT_FALSE(ButtonShown(id)) << "hidden on the first frame";
  for (int placed = 1; placed <= counter->MaxCharaNum; ++placed) {
    counter->IncrementCharaCount(k003);
    // The button is asked for after each placement and for all kinds, so a refusal below the limit
    // is tested as well as the final yes.
    for (eFriendID id : kAllFriendIDs) skills->ShowSpecialSkillBtn(id);
    EXPECT_EQ(ButtonShown(k003), placed == counter->MaxCharaNum) << placed << " placed";
  }
  for (eFriendID id : kAllFriendIDs) {
    if (id == k003) continue;
    EXPECT_FALSE(ButtonShown(id)) << FriendIDName(id);
  }
}

TEST_F(SpecialSkillTest, AKindMarkedUsedNeverShowsItsButton) {
  // FillKind brings the kind to its limit and asks for the button, so this mark is the only thing
  // left to refuse it.
  skills->m_specialSkillElements[FriendIndex(k006)].m_wasSpecialSkill = true;
  FillKind(k006);
  EXPECT_FALSE(ButtonShown(k006));
  Frame();
  EXPECT_FALSE(ButtonShown(k006));
}

TEST_F(SpecialSkillTest, TheTapFreezesTheGameForTheCutInThenItsButtonIsGone) {
  ASSERT_NO_FATAL_FAILURE(Fire(k002));
  EXPECT_TRUE(skills->m_play_specialSkill);
  EXPECT_EQ(TimeScale(), 0);
  EXPECT_EQ(Named("CutIn_Friend002(Clone)").size(), 1u);
  Frame();
  EXPECT_EQ(SkillButton(k002), nullptr) << "the button's object went with the info's";
  // One frame has run since the tap, so the start of the freeze lies one step back.
  const double real = RealNow() - kStep;
  const double game = Now();
  // Read during the cut-in, so the two lives checked later must arrive after this point and not at
  // the tap.
  const int lives = Lives();
  EndCutIn();
  // Half a frame of tolerance means that ending one frame early or late fails.
  EXPECT_NEAR(RealNow() - real, skills->m_cutInDestroyTime, kStep * 0.5);
  EXPECT_EQ(Now(), game) << "no game time passed during the freeze";
  EXPECT_EQ(TimeScale(), 1);
  Frame();
  EXPECT_TRUE(Named("CutIn_Friend002(Clone)").empty());
  EXPECT_EQ(Lives(), lives + 2);
  // Shown again at the limit, it cannot come back.
  FillKind(k002);
  EXPECT_FALSE(ButtonShown(k002));
}

TEST_F(SpecialSkillTest, TheCutInTimeIsTheScreensOwn) {
  skills->m_cutInDestroyTime = 0.5f;
  ASSERT_NO_FATAL_FAILURE(Fire(k001));
  // Half a second at 64 frames a second is 32 frames.
  EXPECT_EQ(EndCutIn(), 32);
}

TEST_F(SpecialSkillTest, ASecondSkillDuringACutInDoesNothingAndItsButtonWorksAfterwards) {
  // The second kind's button has to be up before the first cut-in starts, so that it can be tapped
  // during the freeze.
  FillKind(k002);
  ASSERT_NO_FATAL_FAILURE(Fire(k001));
  Frames(10);
  const int lives = Lives();
  ASSERT_NO_FATAL_FAILURE(Click(SkillButton(k002)));
  EXPECT_EQ(Named("CutIn_Friend002(Clone)").size(), 0u);
  EndCutIn();
  Frame();
  EXPECT_TRUE(ButtonShown(k002)) << "the second button stays";
  // Unchanged lives after the first cut-in show that the tap was dropped, not kept for later.
  EXPECT_EQ(Lives(), lives);
  ASSERT_NO_FATAL_FAILURE(Click(SkillButton(k002)));
  EndCutIn();
  EXPECT_EQ(Lives(), lives + 2);
}

TEST_F(SpecialSkillTest, ASkillFiresOnceABattle) {
  // A second button of the kind, its info on an object of its own.
  GameObject* other = engine.world().Create("OtherSkillBtn");
  // This object is separate from the button's, so it outlives the first skill and can still be
  // passed in afterwards.
  auto* info = other->AddComponent<mbFriendInfo>();
  info->m_paramFriend = engine.Service<ParamFriendTable>().Get(k002);
  ASSERT_NO_FATAL_FAILURE(Fire(k002));
  ASSERT_NO_FATAL_FAILURE(Click(SkillButton(k002)));  // tapped again before it goes
  const int lives = Lives();
  EndCutIn();
  EXPECT_EQ(Lives(), lives + 2);
  // Called with a live info, so only the record of the skill having been used can stop it. A
  // refused call must also leave the info's object alone, which the last check confirms.
  skills->ShowSpecialSkillCutInUI(info);
  EXPECT_FALSE(skills->m_play_specialSkill);
  EXPECT_EQ(TimeScale(), 1);
  EndCutIn();
  EXPECT_EQ(Lives(), lives + 2);
  EXPECT_FALSE(other->destroyPending());
}

// ---- The time scale given back ----

struct ScaleCase {
  const char* name;
  bool doubleSpeed;  // before the tap
  int x2Presses;     // during the cut-in
  int pausePresses;  // during the cut-in, after the x2 presses
  // 0 means that a pause is still standing when the cut-in ends.
  float scaleAfter;
  float nowScaleAfter;  // the speed a pause resumes at
};

class CutInScaleTest : public SpecialSkillTest, public ::testing::WithParamInterface<ScaleCase> {};

// The presses are made while the scale is held at 0, so they can change only what comes after the
// freeze. In "X2ThenPaused" the speed goes from 1 to 2 and is then paused: the scale is 0 when the
// cut-in ends, and one more pause press brings it to 2.
TEST_P(CutInScaleTest, TheFreezeHoldsWhateverIsPressedAndThePressesDecideWhatFollows) {
  const ScaleCase& c = GetParam();
  if (c.doubleSpeed) PressX2();
  ASSERT_NO_FATAL_FAILURE(Fire(k002));
  const double tapped = RealNow();
  // A quarter of a second into the freeze.
  Frames(16);
  for (int i = 0; i < c.x2Presses; ++i) PressX2();
  for (int i = 0; i < c.pausePresses; ++i) PressPause();
  const double gameTime = engine.time().time();
  Frame();
  EXPECT_EQ(TimeScale(), 0);
  EXPECT_EQ(engine.time().time(), gameTime) << "no game time passes in the cut-in";
  EndCutIn();
  // Presses must neither shorten the cut-in nor lengthen it.
  EXPECT_NEAR(RealNow() - tapped, skills->m_cutInDestroyTime, 1.5 * kStep) << "the freeze lasts its time";
  EXPECT_EQ(TimeScale(), c.scaleAfter);
  // A scale of 0 after the cut-in has to come from a visible pause. Without the pause screen it
  // would mean that the freeze was never lifted.
  EXPECT_EQ(PauseShown(), c.scaleAfter == 0);
  EXPECT_EQ(X2Shown(), c.nowScaleAfter == 2);
  if (c.scaleAfter == 0) {
    PressPause();
    EXPECT_EQ(TimeScale(), c.nowScaleAfter) << "the pause lifts to the chosen speed";
  }
}

// The cases cover both starting speeds, with presses that cancel out. "X2PressedTwice" goes 1, 2,
// 1, and "PausedAndResumedAtSpeed2" must return to 2 and not to 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, CutInScaleTest,
    ::testing::Values(ScaleCase{"Speed1", false, 0, 0, 1, 1}, ScaleCase{"Speed2", true, 0, 0, 2, 2},
                      ScaleCase{"X2PressedAtSpeed1", false, 1, 0, 2, 2},
                      ScaleCase{"X2PressedAtSpeed2", true, 1, 0, 1, 1},
                      ScaleCase{"X2PressedTwice", false, 2, 0, 1, 1},
                      ScaleCase{"PausedAtSpeed1", false, 0, 1, 0, 1}, ScaleCase{"PausedAtSpeed2", true, 0, 1, 0, 2},
                      ScaleCase{"X2ThenPaused", false, 1, 1, 0, 2},
                      ScaleCase{"PausedAndResumed", false, 0, 2, 1, 1},
                      ScaleCase{"PausedAndResumedAtSpeed2", true, 0, 2, 2, 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SpecialSkillTest, TheBackKeyDuringTheCutInPausesTheBattleOnceTheCutInEnds) {
  PressX2();
  ASSERT_NO_FATAL_FAILURE(Fire(k002));
  Frames(16);
  Pointer& pointer = engine.Service<Pointer>();
  // The key press sits between two BeginFrame calls with one battle frame inside, so it belongs to
  // that frame alone.
  pointer.BeginFrame();
  pointer.PressBack();
  Frame();
  pointer.BeginFrame();
  EXPECT_TRUE(skills->m_play_specialSkill) << "the cut-in goes on";
  EXPECT_EQ(TimeScale(), 0);
  EndCutIn();
  // The scale stays at 0 but for another reason: the freeze has ended and the pause asked for
  // during it has taken over.
  EXPECT_EQ(TimeScale(), 0);
  EXPECT_TRUE(PauseShown());
  PressPause();
  EXPECT_EQ(TimeScale(), 2);
}

TEST_F(SpecialSkillTest, ACutInCutShortByItsScreenGoingGivesBackTheSpeed) {
  PressX2();
  ASSERT_NO_FATAL_FAILURE(Fire(k004));
  Frames(8);
  // Switching the screen off ends the cut-in at once. The flag and the speed are checked before
  // another frame runs, while the cut-in object is given one frame to go.
  skills->gameObject().SetActive(false);
  EXPECT_FALSE(skills->m_play_specialSkill);
  EXPECT_EQ(TimeScale(), 2);
  Frame();
  EXPECT_TRUE(Named("CutIn_Friend004(Clone)").empty());
}

// ---- The sound ----

struct SoundCase {
  const char* name;
  // Set directly on the clock, which also allows a tap at scale 0.
  float scaleAtTap;
  bool x2DuringCutIn;
};

class SkillSoundTest : public SpecialSkillTest, public ::testing::WithParamInterface<SoundCase> {};

// A lifetime counted in game time would stand still during the freeze and run twice as fast at
// double speed. The cases therefore change the speed before or during the cut-in and expect the
// same real duration.
TEST_P(SkillSoundTest, TheSoundObjectLastsAsLongAsItsClipInRealTime) {
  const SoundCase& c = GetParam();
  engine.time().SetTimeScale(c.scaleAtTap);
  ASSERT_NO_FATAL_FAILURE(Fire(k006));
  std::vector<GameObject*> sound = Named("SS_Sound(Clone)");
  ASSERT_EQ(sound.size(), 1u);
  AudioSource* source = sound[0]->GetComponent<AudioSource>();
  ASSERT_TRUE(source && source->clip);
  EXPECT_EQ(source->clip->name(), "ss_friend006");
  EXPECT_TRUE(source->isPlaying());
  const float length = source->clip->length();
  // The clip has to reach past the freeze, or the time after it would go untested.
  ASSERT_GT(length, skills->m_cutInDestroyTime) << "the clip outlives the freeze";
  const double tapped = RealNow();
  // The Ref becomes empty when the object is destroyed, which is what the loop below waits for. A
  // plain pointer would dangle.
  Ref<GameObject> alive = sound[0];
  if (c.x2DuringCutIn) {
    Frames(16);
    PressX2();
  }
  while (alive && RealNow() - tapped < length + 1) Frame();
  EXPECT_NEAR(RealNow() - tapped, length, kStep * 1.5);
}

INSTANTIATE_TEST_SUITE_P(Cases, SkillSoundTest,
                         ::testing::Values(SoundCase{"Speed1", 1, false}, SoundCase{"Speed2", 2, false},
                                           SoundCase{"X2DuringTheCutIn", 1, true},
                                           SoundCase{"TappedWhileFrozen", 0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- The description ----

TEST_F(SpecialSkillTest, TheDescriptionShowsForFiveSecondsOfGameTime) {
  // The cut-in must be over first, as the description is checked from its end on.
  ASSERT_NO_FATAL_FAILURE(FireAndEnd(k003));
  ASSERT_TRUE(description->activeSelf());
  EXPECT_EQ(descriptionText->text, engine.Service<ParamFriendTable>().Get(k003)->m_specialSkillDescription);
  // Double speed tells game time from real time: after 4.9 game seconds the text is still up, and
  // 0.1 more takes it down.
  PressX2();
  Seconds(4.9);
  EXPECT_TRUE(description->activeSelf());
  Seconds(0.1);
  EXPECT_FALSE(description->activeSelf());
}

// The first description's timer is not cancelled by the second. The second appears about 3 seconds
// in, since its cut-in takes no game time, and is hidden at 5, after only about 2 seconds of its
// own.
TEST_F(SpecialSkillTest, ASecondDescriptionWithinFiveSecondsGoesWhenTheFirstsTimeEnds) {
  ASSERT_NO_FATAL_FAILURE(FireAndEnd(k003));
  const double first = Now();
  Seconds(3);
  ASSERT_NO_FATAL_FAILURE(FireAndEnd(k004));
  EXPECT_EQ(descriptionText->text, engine.Service<ParamFriendTable>().Get(k004)->m_specialSkillDescription);
  ASSERT_TRUE(RunUntil([&] { return !description->activeSelf(); }, 10));
  EXPECT_NEAR(Now() - first, 5, kStep * 0.5);
}

// ---- The skills ----

TEST_F(SpecialSkillTest, Skill001TakesAFifthOfEachEnemysHitPointsWithAHitOnEachAndShakesTheCamera) {
  // The two enemies differ in hit points to show a share and not a fixed amount: 100 loses 20 and
  // 250 loses 50.
  mbEnemyBehaviour* a = PlaceEnemy("Test/Still", {-6, 3});
  mbEnemyBehaviour* b = PlaceEnemy("Test/Still250", {-6, -3});
  Frame();
  const glm::vec3 camera = Camera()->transform().position();
  ASSERT_NO_FATAL_FAILURE(FireAndEnd(k001));
  EXPECT_FLOAT_EQ(a->m_hp, 80);
  EXPECT_FLOAT_EQ(b->m_hp, 200);
  EXPECT_EQ(Named("NekoPunch_Hit(Clone)").size(), 2u);
  ASSERT_EQ(Named("NekoPunch_Field(Clone)").size(), 1u);
  // Eight frames are an eighth of a second, well inside the shake.
  Frames(8);
  EXPECT_NE(Camera()->transform().position(), camera);
  Seconds(2);
  EXPECT_EQ(Camera()->transform().position(), camera) << "the shake ends where it began";
  EXPECT_TRUE(Named("NekoPunch_Hit(Clone)").empty()) << "the per-enemy copies remove themselves";
  // With the 8 frames and 2 seconds before it, this reaches 4.925 seconds, just short of five. The
  // next 0.3 goes past it.
  Seconds(2.8);
  EXPECT_EQ(Named("NekoPunch_Field(Clone)").size(), 1u);
  Seconds(0.3);
  EXPECT_TRUE(Named("NekoPunch_Field(Clone)").empty()) << "gone five seconds after the skill";
}

TEST_F(SpecialSkillTest, Skill002AddsTwoLivesWithNoUpperBound) {
  // A start of 999 would expose a cap at three digits in the count or in its text.
  manager()->m_life = 999;
  ASSERT_NO_FATAL_FAILURE(FireAndEnd(k002));
  EXPECT_EQ(Lives(), 1001);
  EXPECT_EQ(manager()->m_lifeText->text, "1001");
  EXPECT_EQ(Named("Banken_Hearts(Clone)").size(), 1u);
  Seconds(5.1);
  EXPECT_TRUE(Named("Banken_Hearts(Clone)").empty());
}

TEST_F(SpecialSkillTest, Skill006TakesHalfOfEachEnemysHitPointsAndShakesTheCameraHarder) {
  mbEnemyBehaviour* a = PlaceEnemy("Test/Still40", {-6, 3});
  Frame();
  const glm::vec3 camera = Camera()->transform().position();
  ASSERT_NO_FATAL_FAILURE(FireAndEnd(k006));
  EXPECT_FLOAT_EQ(a->m_hp, 20);
  // A shaking camera can pass close to its starting point on a given frame, so the largest
  // distance over one second is kept.
  float farthest = 0;
  for (int i = 0; i < 64; ++i) {
    Frame();
    farthest = std::max(farthest, glm::length(Camera()->transform().position() - camera));
  }
  EXPECT_GT(farthest, 0.5f) << "a shake of strength 1";
  Seconds(1.1);
  EXPECT_EQ(Camera()->transform().position(), camera);
}

struct ShareCase {
  eFriendID skill;
  float hp;
};

class ShareSkillTest : public SpecialSkillTest, public ::testing::WithParamInterface<ShareCase> {};

// Fifty direct calls stand for far more use than a battle allows. From 100, taking a fifth each
// time leaves about 0.0014, and halving leaves about 9e-14. No death may follow, so no cost is
// paid out either.
TEST_P(ShareSkillTest, AShareOfTheHitPointsNeverKillsByItself) {
  const ShareCase& c = GetParam();
  mbEnemyBehaviour* enemy = PlaceEnemy("Test/Still", {-6, 3});
  enemy->m_hp = c.hp;
  Frame();
  const int cost = manager()->Cost();
  for (int i = 0; i < 50; ++i) c.skill == k001 ? skills->SS_Friend001() : skills->SS_Friend006();
  EXPECT_FALSE(enemy->isDead());
  EXPECT_GT(enemy->m_hp, 0);
  EXPECT_EQ(manager()->Cost(), cost);
}

// The tiny values test rounding. Half of denorm_min, the smallest positive float, would round to 0
// in plain arithmetic, yet the enemy must stay above 0.
INSTANTIATE_TEST_SUITE_P(Cases, ShareSkillTest,
                         ::testing::Values(ShareCase{k001, 100}, ShareCase{k001, 0.001f},
                                           ShareCase{k001, std::numeric_limits<float>::denorm_min()},
                                           ShareCase{k006, 100}, ShareCase{k006, 1e-30f},
                                           ShareCase{k006, std::numeric_limits<float>::denorm_min()}));

struct SlowCase {
  eFriendID skill;
  float factor;  // of each enemy's own speed
  // In game time, counted from the end of the cut-in.
  float seconds;
};

class SlowSkillTest : public SpecialSkillTest, public ::testing::WithParamInterface<SlowCase> {};

TEST_P(SlowSkillTest, EveryEnemyWalksSlowerForAWhileThenAtItsOwnSpeed) {
  const SlowCase& c = GetParam();
  // The walkers have different speeds, so setting one common speed for all would fail.
  mbEnemyBehaviour* a = Walker({-8, 3}, 0.4f);
  mbEnemyBehaviour* b = Walker({-8, -3}, 0.2f);
  Frame();
  ASSERT_NO_FATAL_FAILURE(FireAndEnd(c.skill));
  EXPECT_FLOAT_EQ(AgentSpeed(a), 0.4f * c.factor);
  EXPECT_FLOAT_EQ(AgentSpeed(b), 0.2f * c.factor);
  // Made after the skill has acted, so it shows that the slowdown applies to the enemies present
  // at that moment and not to later ones.
  mbEnemyBehaviour* late = Walker({-8, 0}, 0.3f);
  Frame();
  EXPECT_FLOAT_EQ(AgentSpeed(late), 0.3f) << "an enemy made after the skill walks at full speed";
  // Stops just short of the limit: for 10 seconds, the frame above and 9.9 make about 9.92. The
  // next 0.1 crosses it.
  Seconds(c.seconds - 0.1);
  EXPECT_FLOAT_EQ(AgentSpeed(a), 0.4f * c.factor);
  Seconds(0.1);
  EXPECT_FLOAT_EQ(AgentSpeed(a), 0.4f);
  EXPECT_FLOAT_EQ(AgentSpeed(b), 0.2f);
}

INSTANTIATE_TEST_SUITE_P(Cases, SlowSkillTest, ::testing::Values(SlowCase{k003, 0.5f, 10}, SlowCase{k004, 0, 5}));

// Restores are shared, not counted per skill. The slow starts at 0 and would end at 10, while the
// stop starts at 3 and ends at 8, and that restore already gives back full speed.
TEST_F(SpecialSkillTest, TheFirstSpeedRestoreEndsEverySlowAndStopStillInEffect) {
  mbEnemyBehaviour* a = Walker({-8, 3}, 0.4f);
  Frame();
  ASSERT_NO_FATAL_FAILURE(FireAndEnd(k003));  // half speed for 10 s
  const double slowed = Now();
  Seconds(3);
  ASSERT_NO_FATAL_FAILURE(FireAndEnd(k004));  // stop for 5 s
  EXPECT_EQ(AgentSpeed(a), 0);
  ASSERT_TRUE(RunUntil([&] { return AgentSpeed(a) != 0; }, 6));
  EXPECT_NEAR(Now() - slowed, 8, kStep * 0.5);
  EXPECT_FLOAT_EQ(AgentSpeed(a), 0.4f) << "full speed, though the slow had two seconds to go";
  // Runs to about 11 seconds, past the slow's own restore at 10, which must leave the speed at 0.4
  // and not raise it again.
  Seconds(3);
  EXPECT_FLOAT_EQ(AgentSpeed(a), 0.4f);
}

TEST_F(SpecialSkillTest, Skill005DoublesEveryPlacedFriendForTenSecondsWithItsAura) {
  GameObject* f1 = Friend(k001, {-2, 4});
  GameObject* f2 = Friend(k006, {3, 4});
  // Read after the friends' first frames, which Friend() runs, and before the skill.
  const float p1 = Info(f1)->AtkPower(), p2 = Info(f2)->AtkPower();
  ASSERT_NO_FATAL_FAILURE(FireAndEnd(k005));
  EXPECT_FLOAT_EQ(Info(f1)->AtkPower(), 2 * p1);
  EXPECT_FLOAT_EQ(Info(f2)->AtkPower(), 2 * p2);
  std::vector<GameObject*> auras = Named("Ouen_Aura(Clone)");
  ASSERT_EQ(auras.size(), 2u);
  EXPECT_FLOAT_EQ(auras[0]->transform().position().y, 0.1f);
  std::vector<GameObject*> ups = Named("Ouen_Up(Clone)");
  ASSERT_EQ(ups.size(), 2u);
  for (GameObject* up : ups) {
    const glm::vec3 at = up->transform().position();
    // The order of the copies is not relied on: each must sit at the offset (0, 0.1, 0.5) from one
    // friend or the other.
    const glm::vec3 a = at - f1->transform().position(), b = at - f2->transform().position();
    EXPECT_TRUE(glm::length(a - glm::vec3(0, 0.1f, 0.5f)) < 1e-5f || glm::length(b - glm::vec3(0, 0.1f, 0.5f)) < 1e-5f)
        << "over a friend, a little up the screen";
  }
  // This also runs one frame, which counts towards the times below.
  GameObject* late = Friend(k002, {0, -4});
  const float pLate = Info(late)->AtkPower();
  Seconds(2.1);
  EXPECT_TRUE(Named("Ouen_Up(Clone)").empty());
  EXPECT_EQ(Named("Ouen_Aura(Clone)").size(), 2u);
  EXPECT_FLOAT_EQ(Info(late)->AtkPower(), pLate) << "placed after the skill: not doubled";
  // Brings the time to about 9.92 seconds, still doubled. The next 0.2 passes ten.
  Seconds(7.8);
  EXPECT_FLOAT_EQ(Info(f1)->AtkPower(), 2 * p1);
  Seconds(0.2);
  EXPECT_FLOAT_EQ(Info(f1)->AtkPower(), p1);
  EXPECT_FLOAT_EQ(Info(f2)->AtkPower(), p2);
  EXPECT_FLOAT_EQ(Info(late)->AtkPower(), pLate);
  Frame();
  EXPECT_TRUE(Named("Ouen_Aura(Clone)").empty());
}

// The doubling is kept apart from the friend's own power, so its end must not write back an old
// value. With a base of 10, the enhancement sets 15, the friend hits with 30 while doubled, and 15
// remains afterwards.
TEST_F(SpecialSkillTest, AnEnhancementPaidDuringTheDoublingSurvivesItsEnd) {
  GameObject* f = Friend(k001, {-2, 4});
  mbFriendInfo* info = Info(f);
  const float base = info->AtkPower();
  ASSERT_NO_FATAL_FAILURE(FireAndEnd(k005));
  Seconds(4);
  // As the enhancement panel raises it: priced and raised without the doubling.
  EXPECT_FLOAT_EQ(info->UnboostedAtkPower(), base);
  info->UnboostedAtkPower(base * 1.5f);
  info->EnhanceCount(2);
  EXPECT_FLOAT_EQ(info->AtkPower(), base * 3);
  Seconds(6.1);
  EXPECT_FLOAT_EQ(info->AtkPower(), base * 1.5f);
  EXPECT_EQ(info->EnhanceCount(), 2);
}

TEST_F(SpecialSkillTest, AFriendBeforeItsFirstFrameIsNotDoubledAndKeepsItsPower) {
  GameObject* f = PlaceFriend(engine.Service<ParamFriendTable>().Get(k001), {-2, 4});
  // Called directly because a cut-in would run frames, and the friend would then have had its
  // first one.
  skills->SS_Friend005();
  Frame();
  const float power = Info(f)->AtkPower();
  EXPECT_FLOAT_EQ(power, engine.Service<ParamFriendTable>().Get(k001)->m_atkPower);
  // Past the ten seconds, to show that the restore does not halve a power that was never doubled.
  Seconds(10.1);
  EXPECT_FLOAT_EQ(Info(f)->AtkPower(), power);
}

// ---- Targets gone before the skill's end ----

TEST_F(SpecialSkillTest, EnemiesGoneBeforeTheSpeedRestoreAreLeftOutAndTheRestWalkAgain) {
  mbEnemyBehaviour* gone = Walker({-8, 3}, 0.4f);
  mbEnemyBehaviour* dying = Walker({-8, 0}, 0.4f);
  mbEnemyBehaviour* stays = Walker({-8, -3}, 0.4f);
  Frame();
  ASSERT_NO_FATAL_FAILURE(FireAndEnd(k004));
  // The moment of the speed restore, five game seconds after the stop took hold.
  const double restore = Now() + 5;
  // This enemy is gone long before the restore, while the next one dies on its eve, so both kinds
  // of absence are covered.
  engine.Destroy(&gone->gameObject());
  while (Now() + kStep < restore) Frame();
  Ref<mbEnemyBehaviour> dyingRef = dying;
  dying->DecrementHP(1000);  // dies just before the restore's frame: still found by tag there
  Frame();
  // The dead enemy's object has gone, and meeting it must not keep the restore from reaching the
  // one that stays.
  EXPECT_FALSE(dyingRef);
  EXPECT_FLOAT_EQ(AgentSpeed(stays), 0.4f);
}

// The lost friend must not break off the restore: the other friend gets its power back, and no
// aura is left over.
TEST_F(SpecialSkillTest, AFriendGoneBeforeTheAttackRestoreStillHasItsAuraRemoved) {
  GameObject* gone = Friend(k001, {-2, 4});
  GameObject* stays = Friend(k002, {2, 4});
  const float power = Info(stays)->AtkPower();
  ASSERT_NO_FATAL_FAILURE(FireAndEnd(k005));
  engine.Destroy(gone);
  Seconds(10.1);
  EXPECT_FLOAT_EQ(Info(stays)->AtkPower(), power);
  EXPECT_TRUE(Named("Ouen_Aura(Clone)").empty());
}

// Sold while doubled: its aura does not stay on the empty spot until the doubling ends.
TEST_F(SpecialSkillTest, ADoubledFriendsAuraGoesWithTheFriendAtOnce) {
  GameObject* gone = Friend(k001, {-2, 4});
  Friend(k002, {2, 4});
  ASSERT_NO_FATAL_FAILURE(FireAndEnd(k005));
  ASSERT_EQ(Named("Ouen_Aura(Clone)").size(), 2u);
  engine.Destroy(gone);
  // Far short of the ten seconds, so the aura goes because of its friend and not because the
  // doubling ran out.
  Frames(2);
  EXPECT_EQ(Named("Ouen_Aura(Clone)").size(), 1u);
}

TEST_F(SpecialSkillTest, WithoutACameraTheShakingSkillsStillDamage) {
  mbEnemyBehaviour* enemy = PlaceEnemy("Test/Still", {-6, 3});
  engine.Destroy(Camera());
  // The destruction takes effect over this frame, after which the lookup by tag finds nothing.
  Frame();
  ASSERT_EQ(Camera(), nullptr);
  ASSERT_NO_FATAL_FAILURE(FireAndEnd(k001));
  ASSERT_NO_FATAL_FAILURE(FireAndEnd(k006));
  // A fifth off 100 leaves 80, and half of that is 40, so both skills did their damage.
  EXPECT_FLOAT_EQ(enemy->m_hp, 40);
}

TEST_F(SpecialSkillTest, AnEnemyDeadInThisFrameIsNotHitAgain) {
  mbEnemyBehaviour* dead = PlaceEnemy("Test/Still", {-6, 3});
  Frame();
  const int cost = manager()->Cost();
  // This kills the enemy and pays its cost, but no frame has run since, so the skill is called in
  // the same frame as the death.
  dead->DecrementHP(100);
  skills->SS_Friend001();
  EXPECT_EQ(manager()->Cost(), cost + dead->m_cost) << "paid once";
  // No hit effect either, so the dead enemy was passed over and not merely unpaid.
  EXPECT_TRUE(Named("NekoPunch_Hit(Clone)").empty());
}

}  // namespace
}  // namespace mamori

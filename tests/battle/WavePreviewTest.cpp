// The wave panel's preview of the next wave and its button that calls the
// wave early, played through the pointer on the real battle screen.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numeric>

#include "battle/BattleRules.h"
#include "battle/mbWavePreview.h"
#include "tests/battle/BattleWorld.h"

namespace mamori {
namespace {
using namespace mamori::test;

struct WavePreviewTest : BattleWorld {
  mbWavePreview* preview() {
    Transform* wave = screen() ? screen()->gameObject().transform().Find("Wave") : nullptr;
    return wave ? wave->gameObject().GetComponent<mbWavePreview>() : nullptr;
  }
  GameObject* CallButton() {
    mbWavePreview* p = preview();
    return p && p->m_callButton ? &p->m_callButton->gameObject() : nullptr;
  }
  bool CallShown() {
    GameObject* button = CallButton();
    return button && button->activeInHierarchy();
  }
  // The counts the panel shows, slot by slot, and whether each shows a picture.
  std::vector<std::string> ShownCounts() {
    std::vector<std::string> out;
    for (const mbWavePreview::Slot& slot : preview()->m_slots)
      if (slot.root && slot.root->activeInHierarchy())
        out.push_back((slot.icon->enabled() ? "pic " : "") + slot.count->text);
    return out;
  }
};

TEST(CallEarlyBonusTest, TwoCostForEachWholeSecondLeft) {
  struct Case {
    float left;
    int bonus;
  };
  const Case cases[] = {{0, 0},    {0.99f, 0}, {1, 2},     {6.5f, 12},
                        {29.9f, 58}, {-3, 0},  {std::numeric_limits<float>::quiet_NaN(), 0}};
  for (const Case& c : cases) EXPECT_EQ(CallEarlyBonus(c.left), c.bonus) << c.left;
}

TEST(CountWaveKindsTest, EachKindOnceInOrderOfFirstAppearance) {
  EXPECT_EQ(CountWaveKinds({"A", "B", "A", "C", "A", "B"}),
            (std::vector<WaveKindCount>{{"A", 3}, {"B", 2}, {"C", 1}}));
  EXPECT_TRUE(CountWaveKinds({}).empty());
}

TEST_F(WavePreviewTest, ThePanelShowsTheNextWavesKindsWithTheirCounts) {
  struct Case {
    std::vector<std::string> enemies;
    std::vector<std::string> shown;
  };
  const Case cases[] = {
      {{"Test/Still", "Test/Still40", "Test/Still", "Test/Still", "Test/Walker"}, {"pic ×3", "pic ×1", "pic ×1"}},
      {Copies(12, "Test/Still250"), {"pic ×12"}},
      // More kinds than places: the last place counts the rest together.
      {{"Test/Still", "Test/Still40", "Test/Still250", "Test/Walker", "Test/Walker"}, {"pic ×1", "pic ×1", "他×3"}},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(n);
    StageData s = SmallStage("Stage_P" + std::to_string(n++));
    s.waves.m_waves = {MakeWave(30, EntryPoint::Zero, c.enemies), MakeWave(30, EntryPoint::Two, {"Test/Still"})};
    ASSERT_NO_FATAL_FAILURE(Play(s));
    Seconds(1);
    ASSERT_NE(preview(), nullptr);
    EXPECT_EQ(preview()->shownWave(), 0);
    EXPECT_EQ(ShownCounts(), c.shown);
  }
}

TEST_F(WavePreviewTest, TheShownCountsAddUpToTheWaveAndMoveOnWithIt) {
  StageData s = SmallStage("Stage_Sum");
  s.waves.m_waves = {MakeWave(2, EntryPoint::Zero, Copies(3, "Test/Still")),
                     MakeWave(4, EntryPoint::Three, {"Test/Still40", "Test/Walker", "Test/Still40"})};
  ASSERT_NO_FATAL_FAILURE(Play(s));
  Frames(2);
  EXPECT_EQ(ShownCounts(), (std::vector<std::string>{"pic ×3"}));
  Seconds(2.5);  // the first wave has gone out
  EXPECT_EQ(preview()->shownWave(), 1);
  EXPECT_EQ(ShownCounts(), (std::vector<std::string>{"pic ×2", "pic ×1"}));
  Seconds(4);  // every wave sent: nothing left to show or call
  EXPECT_EQ(preview()->shownWave(), -1);
  EXPECT_FALSE(preview()->m_content->activeInHierarchy());
  EXPECT_FALSE(CallShown());
}

TEST_F(WavePreviewTest, ATapOnCallSendsTheWaveNowPaysTheBonusAndLaterWavesKeepTheirSpacing) {
  StageData s = SmallStage("Stage_Call");
  s.waves.m_waves = {MakeWave(10, EntryPoint::Zero, {"Test/Still", "Test/Still"}),
                     MakeWave(6, EntryPoint::Zero, {"Test/Still"}), MakeWave(6, EntryPoint::Zero, {"Test/Still"})};
  ASSERT_NO_FATAL_FAILURE(Play(s));
  Seconds(3.5);  // 6.5 s left of the first delay
  ASSERT_TRUE(CallShown());
  EXPECT_EQ(preview()->m_callText->text, "はやく呼ぶ\n+12人脈");
  const int cost = manager()->Cost();
  ASSERT_NO_FATAL_FAILURE(Tap(CallButton()));
  const double called = Now();
  EXPECT_EQ(manager()->Cost(), cost + 12);
  EXPECT_EQ(generator()->GetRemainingWaveNum(), 2);
  EXPECT_EQ(manager()->m_remindWaveText->text, "2");
  // The called wave's enemies come one interval apart from the call.
  EXPECT_TRUE(RunUntil([&] { return LiveEnemies().size() == 1; }, 2));
  EXPECT_NEAR(Now() - called, 1, 0.05);
  // The next two follow at their own delays, counted from the call.
  std::vector<double> sends;
  int remaining = 2;
  while (Now() - called < 20) {
    Frame();
    if (generator()->GetRemainingWaveNum() != remaining) {
      remaining = generator()->GetRemainingWaveNum();
      sends.push_back(Now() - called);
    }
  }
  ASSERT_EQ(sends.size(), 2u);
  EXPECT_NEAR(sends[0], 6, 0.05);
  EXPECT_NEAR(sends[1], 12, 0.05);
  EXPECT_EQ(manager()->Cost(), cost + 12);  // no bonus but the call's
}

TEST_F(WavePreviewTest, CallingTheSecondWaveCountsTheThirdFromIt) {
  StageData s = SmallStage("Stage_Call2");
  s.waves.m_waves = {MakeWave(1, EntryPoint::Zero, {"Test/Still"}), MakeWave(9, EntryPoint::Zero, {"Test/Still"}),
                     MakeWave(5, EntryPoint::Zero, {"Test/Still"})};
  ASSERT_NO_FATAL_FAILURE(Play(s));
  Seconds(1.5);  // the first wave is out, 8.5 s to the second
  ASSERT_EQ(generator()->NextWave(), 1);
  const int cost = manager()->Cost();
  ASSERT_NO_FATAL_FAILURE(Tap(CallButton()));
  const double called = Now();
  EXPECT_EQ(manager()->Cost(), cost + 16);
  EXPECT_EQ(generator()->NextWave(), 2);
  EXPECT_TRUE(RunUntil([&] { return generator()->GetRemainingWaveNum() == 0; }, 10));
  EXPECT_NEAR(Now() - called, 5, 0.05);
}

TEST_F(WavePreviewTest, NoCallWhileTheFirstWaveIsHeld) {
  StageData s = SmallStage("Stage_Held");
  s.waves.m_waves = {MakeWave(5, EntryPoint::Zero, {"Test/Still"}), MakeWave(5, EntryPoint::Zero, {"Test/Still"})};
  ASSERT_NO_FATAL_FAILURE(Play(s));
  generator()->HoldFirstWave(true);
  Seconds(2);
  EXPECT_FALSE(CallShown());
  EXPECT_EQ(generator()->CallNextWave(), 0);
  EXPECT_EQ(generator()->GetRemainingWaveNum(), 2);
  // The preview itself shows what is coming all the same.
  EXPECT_EQ(ShownCounts(), (std::vector<std::string>{"pic ×1"}));
  generator()->HoldFirstWave(false);
  Frames(2);
  EXPECT_TRUE(CallShown());
}

}  // namespace
}  // namespace mamori

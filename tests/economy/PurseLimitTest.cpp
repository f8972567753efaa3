// The bean count is a 32-bit number: a harvest, a bonus payout or a clear that
// would take it past its limit pays what fits, shows what it paid, and says
// the count is full.
#include <gtest/gtest.h>

#include <limits>

#include "content/MameFarmScene.h"
#include "economy/mbMameFarm.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "progress/save.h"
#include "tests/economy/BonusWorld.h"
#include "tests/economy/EconomyWorld.h"

namespace mamori {
namespace {
using namespace mamori::test;

constexpr int kLimit = std::numeric_limits<int32_t>::max();

void SetBeans(int n) {
  save::IncrementMame(-save::Load_MameNum());
  save::IncrementMame(n);
}

struct FarmAtTheLimitTest : EconomyWorld {};

TEST_F(FarmAtTheLimitTest, AHarvestPaysWhatFitsShowsItAndSaysTheCountIsFull) {
  const int counts[] = {kLimit - 100, kLimit, 1000};  // the count when the crop is harvested
  for (const int before : counts) {
    SCOPED_TRACE(before);
    Restart(kT0);
    SetBeans(500);
    ASSERT_NO_FATAL_FAILURE(Open(kMameFarmScene));
    ASSERT_TRUE(FindComponent<mbMameFarm>()->StartCounter());
    Restart(kT0.AddSeconds(1000));  // ripe
    SetBeans(before);
    ASSERT_NO_FATAL_FAILURE(Open(kMameFarmScene));
    mbMameFarm* farm = FindComponent<mbMameFarm>();
    ASSERT_TRUE(farm->m_complete->activeInHierarchy());
    const int shown = std::stoi(farm->m_text_completeGetMame->text);
    EXPECT_EQ(save::Load_MameNum(), int64_t{before} + shown) << "what is shown is what was paid";
    EXPECT_EQ(FileValue<int32_t>("MameNum"), save::Load_MameNum());
    EXPECT_FALSE(save::MameFarmIsCultivation());
    const int room = kLimit - before;
    if (room >= 1100) {
      EXPECT_GE(shown, 600);
      EXPECT_FALSE(farm->m_purseFullNotice->activeInHierarchy());
    } else {
      EXPECT_EQ(shown, room);
      EXPECT_TRUE(farm->m_purseFullNotice->activeInHierarchy());
    }
  }
}

struct BonusAtTheLimitTest : BonusWorld {};

TEST_F(BonusAtTheLimitTest, APayoutPaysWhatFitsAndTheResultShowsTheBattlesBeansAsPaid) {
  struct Case {
    int before;    // the count after the clear banked the battle's beans
    int received;  // the battle's beans
    int64_t expectShown;
    bool full;
  };
  const Case cases[] = {
      {1000, 40, 40 * 7, false},
      {kLimit - 50, 40, 40 + 50, true},
      {kLimit, 40, 40, true},
      {400'000'000, 400'000'000, kLimit, true},  // 2.4 billion extra: past the count, and past an int
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.received);
    SetBeans(c.before);
    ASSERT_NO_FATAL_FAILURE(Play(ClearStage("Stage_L")));
    Frames(2);
    GameObject* s = engine.Instantiate(kMameBonusTemplate);
    ASSERT_NE(s, nullptr);
    auto* bonus = s->GetComponent<mbMameBonus>();
    bonus->ReceiveGetMame(c.received);
    Frame();
    EXPECT_FALSE(bonus->m_purseFullNotice->activeInHierarchy());
    bonus->m_nowBairitsu = 7;
    Click(engine.world().Find(kMameBonusWatchButton));
    Frame();
    ASSERT_TRUE(bonus->paid());
    const int64_t paid = int64_t{save::Load_MameNum()} - c.before;
    EXPECT_EQ(bonus->m_giveMameNum->text, std::to_string(int64_t{c.received} + paid));
    EXPECT_EQ(bonus->m_giveMameNum->text, std::to_string(int64_t{c.expectShown}));
    EXPECT_EQ(SavedBeans(), save::Load_MameNum());
    EXPECT_EQ(bonus->m_purseFullNotice->activeInHierarchy(), c.full);
    engine.Destroy(s);
    Frame();
  }
}

TEST_F(BonusAtTheLimitTest, AClearBanksWhatFitsAndItsPanelShowsThat) {
  SetBeans(kLimit - 5);
  ASSERT_NO_FATAL_FAILURE(Play(ClearStage("Stage_C")));
  ASSERT_NO_FATAL_FAILURE(ClearWith(30));
  EXPECT_EQ(save::Load_MameNum(), kLimit);
  EXPECT_EQ(SavedBeans(), kLimit);
  EXPECT_EQ(screen()->m_getMameNumText->text, "5");
}

}  // namespace
}  // namespace mamori

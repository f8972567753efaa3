#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/core/Engine.h"
#include "platform/services/DesktopAdService.h"
#include "platform/services/RewardedAds.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace mamori {
namespace {

// A power of two, so adding up steps brings no rounding error: 4.5 s is exactly 288 of them.
constexpr double kStep = 1.0 / 64;

struct DesktopAdServiceTest : ::testing::Test {
  Engine engine{EngineConfig{.seed = 1, .logEcho = false}};
  std::shared_ptr<RewardedAd> ad;
  std::vector<std::string> seen;

  void SetUp() override {
    DesktopAdDef def;  // named: GCC 12 takes a designated temporary's string for uninitialised
    // No load delay keeps the test short, while the 5 s countdown is what the times in the first
    // test are measured against.
    def.loadDelaySeconds = 0;
    def.countdownSeconds = 5;
    engine.Service<RewardedAds>().SetService(std::make_unique<DesktopAdService>(engine, def));
    ad = engine.Service<RewardedAds>().Create("unit");
    ad->OnAdLoaded = [this](RewardedAd&) { seen.push_back("loaded"); };
    ad->OnAdOpening = [this](RewardedAd&) { seen.push_back("opening"); };
    ad->OnAdStarted = [this](RewardedAd&) { seen.push_back("started"); };
    ad->OnAdFailedToShow = [this](RewardedAd&, const std::string&) { seen.push_back("show failed"); };
    ad->OnUserEarnedReward = [this](RewardedAd&, const AdReward&) { seen.push_back("reward"); };
    ad->OnAdClosed = [this](RewardedAd&) { seen.push_back("closed"); };
  }
  void TearDown() override { engine.world().DestroyAll(); }

  // Frames until the notification has come from the delivery thread (bounded in wall-clock time).
  bool Await(const std::string& what) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < end) {
      engine.Tick(kStep);
      if (std::find(seen.begin(), seen.end(), what) != seen.end()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
  }
  // Looks the card up anew at each call, so null tells that it is gone or was never opened.
  DesktopAdCard* Card() {
    GameObject* go = engine.world().Find(kDesktopAdCardName);
    return go ? go->GetComponent<DesktopAdCard>() : nullptr;
  }
};

TEST_F(DesktopAdServiceTest, TheCardCountsDownInRealTimeAndOnlyThenOffersItsCloseButton) {
  ad->LoadAd({});
  ASSERT_TRUE(Await("loaded"));
  ASSERT_TRUE(ad->IsLoaded());
  ad->Show();
  engine.time().SetTimeScale(0);  // a paused game does not stop the ad
  ASSERT_TRUE(Await("started"));
  DesktopAdCard* card = Card();
  ASSERT_NE(card, nullptr);
  Button* close = card->m_closeButton.Get();
  ASSERT_NE(close, nullptr);
  EXPECT_FALSE(close->gameObject().activeSelf());
  const double start = engine.time().realtimeSinceStartup();
  while (engine.time().realtimeSinceStartup() - start < 4.5) engine.Tick(kStep);
  // After about 4.5 of the 5 seconds roughly half a second is left, and the text rounds it up to
  // 1.
  EXPECT_EQ(card->m_countdownText->text, "報酬獲得まで あと 1 秒");
  EXPECT_FALSE(close->gameObject().activeSelf());
  close->onClick.Invoke();  // not there yet: nothing happens
  EXPECT_NE(Card(), nullptr);
  while (engine.time().realtimeSinceStartup() - start < 5.1) engine.Tick(kStep);
  EXPECT_TRUE(close->gameObject().activeSelf());
  ASSERT_TRUE(Await("reward"));
  // The reward has already arrived here, so closing the card must add "closed" and nothing else to
  // it.
  close->onClick.Invoke();
  ASSERT_TRUE(Await("closed"));
  EXPECT_EQ(Card(), nullptr);
  // Comparing the whole list also rules out repeated notifications and a stray "show failed".
  EXPECT_EQ(seen, (std::vector<std::string>{"loaded", "opening", "started", "reward", "closed"}));
}

// Without LoadAd, Show must report the failure through its handler and leave no card behind.
TEST_F(DesktopAdServiceTest, ShowingAnAdThatIsNotLoadedFailsToShow) {
  ad->Show();
  ASSERT_TRUE(Await("show failed"));
  EXPECT_EQ(Card(), nullptr);
}

}  // namespace
}  // namespace mamori

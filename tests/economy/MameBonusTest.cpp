/*
 * Plays battles and checks the bean bonus that may follow a clear: when it is offered, how its
 * multiplier is drawn, and what a rewarded ad pays into the save. A press on the watch button
 * shows the ad, its notifications wait in a mailbox, and a later frame handles them and pays the
 * open screen. Most tests use the scripted service `ads`, where a script decides how an ad fares;
 * those about timing and threads install HandService and post the notifications themselves. An ad
 * is created on a battle's first frames, so scripts and services must be in place before the
 * battle starts.
 */
#include <gtest/gtest.h>

#include <set>
#include <thread>

#include "platform/input/Pointer.h"
#include "platform/services/BuildInfo.h"
#include "progress/save.h"
#include "tests/economy/BonusWorld.h"

namespace mamori {
namespace {
using namespace mamori::test;

// An ad service whose notifications the test sends itself, from any thread.
class HandService : public RewardedAdService {
 public:
  // One entry per created ad, oldest first, so the size also counts how often an ad was requested.
  std::vector<std::shared_ptr<AdMailbox>> mailboxes;
  int shows = 0;
  std::unique_ptr<RewardedAdBackend> Create(const std::string&, std::shared_ptr<AdMailbox> mailbox) override {
    mailboxes.push_back(mailbox);
    struct Ad : RewardedAdBackend {
      // Refers to the service's own counter, so the count goes on across reloads; the service must
      // outlive the ads it made.
      int& shows;
      explicit Ad(int& s) : shows(s) {}
      // Does nothing, so an ad stays unloaded until the test posts Loaded for it.
      void Load(const AdRequest&) override {}
      void Show() override { ++shows; }
    };
    return std::make_unique<Ad>(shows);
  }
  // Posts from a thread of its own, as a phone's ad network does, and waits for it.
  void FromAnotherThread(std::vector<AdNotification> notes) {
    // Takes the newest ad's mailbox, so a frame must have created an ad first: back() on an empty
    // vector is undefined. The join means all notes are posted on return, but none is handled
    // until the next frame.
    std::shared_ptr<AdMailbox> box = mailboxes.back();
    std::thread([box, notes] {
      for (const AdNotification& n : notes) box->Post(n);
    }).join();
  }
};

// Opens the bonus screen directly, past the random draw and the delay after a clear, so the tests
// of payment do not hang on chance.
struct MameBonusTest : BonusWorld {
  // A battle, its ad component with a loaded ad, and the bonus screen open with `beans`.
  void OpenBonus(int beans) {
    ASSERT_NO_FATAL_FAILURE(Play(ClearStage("Stage_M")));
    Frames(2);  // GoogleAds loads on its first frame; the ad is there on the next
    ASSERT_NE(Ads(), nullptr);
    GameObject* s = engine.Instantiate(kMameBonusTemplate);
    ASSERT_NE(s, nullptr);
    // The beans are handed over before the first frame, so they are there when the screen starts
    // and fills in its texts.
    s->GetComponent<mbMameBonus>()->ReceiveGetMame(beans);
    Frame();  // the screen's first frame
  }
  void PressWatch() { Click(engine.world().Find(kMameBonusWatchButton)); }
};

TEST_F(MameBonusTest, AnSClearOffersTheBonusInAboutHalfTheClearsTwoSecondsLater) {
  int offered = 0;
  const int clears = 24;
  for (int i = 0; i < clears; ++i) {
    SCOPED_TRACE(i);
    ASSERT_NO_FATAL_FAILURE(Play(ClearStage("Stage_S" + std::to_string(i))));
    ASSERT_NO_FATAL_FAILURE(ClearWith(10));
    // Read from the battle after the clear instead of assuming the 10 passed in, so the amount on
    // the offer can be compared exactly.
    const int beans = screen()->tempGetMameNum;  // the last kill may have dropped some too
    // The two waits bracket the delay: the first ends two steps short of it, the second one step
    // past it.
    Seconds(mbInGameManager::kMameBonusDelaySeconds - 2 * kStep);
    ASSERT_EQ(BonusScreen(), nullptr) << "not before 2 s of game time";
    Seconds(3 * kStep);
    if (mbMameBonus* bonus = Bonus()) {
      ++offered;
      EXPECT_EQ(bonus->m_receiveGetMame, beans);
    }
  }
  // With 24 clears this accepts 6 to 18 offers, wide enough for an even draw over so few tries.
  EXPECT_GE(offered, clears / 4);
  EXPECT_LE(offered, clears * 3 / 4);
}

// Enough clears to tell one in two from one in three, at the fixed seed.
TEST_F(MameBonusTest, TheOfferIsDrawnOneClearInTwo) {
  int offered = 0;
  const int clears = 240;
  for (int i = 0; i < clears; ++i) {
    SCOPED_TRACE(i);
    ASSERT_NO_FATAL_FAILURE(Play(ClearStage("Stage_D" + std::to_string(i))));
    ASSERT_NO_FATAL_FAILURE(ClearWith(10));
    Seconds(mbInGameManager::kMameBonusDelaySeconds + 2 * kStep);
    offered += Bonus() != nullptr;
  }
  // Accepts 96 to 144 offers out of 240. An even draw centres on 120, while one in three would
  // centre on 80 and fall below the range.
  EXPECT_GE(offered, clears * 2 / 5);
  EXPECT_LE(offered, clears * 3 / 5);
}

// Every multiplier from 5 to 9 comes out, the top one too.
TEST_F(MameBonusTest, TheMultiplierIsDrawnFromFiveToNine) {
  ASSERT_NO_FATAL_FAILURE(OpenBonus(100));
  std::set<int> drawn;
  for (int i = 0; i < 200; ++i) {
    GameObject* s = engine.Instantiate(kMameBonusTemplate);
    ASSERT_NE(s, nullptr);
    Frame();  // its Start draws the multiplier
    // A set keeps each value once, so the comparison below fails both on a multiplier that never
    // came and on one outside the range.
    drawn.insert(s->GetComponent<mbMameBonus>()->m_nowBairitsu);
    engine.Destroy(s);
  }
  EXPECT_EQ(drawn, (std::set<int>{5, 6, 7, 8, 9}));
}

TEST_F(MameBonusTest, AnSClearWithoutBeansOffersNothing) {
  int withoutBeans = 0, offeredWithBeans = 0;
  for (int i = 0; i < 24; ++i) {
    SCOPED_TRACE(i);
    ASSERT_NO_FATAL_FAILURE(Play(ClearStage("Stage_Z" + std::to_string(i))));
    ASSERT_NO_FATAL_FAILURE(ClearWith(0));
    ASSERT_EQ(manager()->m_clearRank, ClearRank::S);
    // Clearing with 0 does not ensure an empty count, so each clear is sorted by what the battle
    // really holds.
    const bool none = screen()->tempGetMameNum == 0;  // the last kill drops beans about half the time
    Seconds(3);
    if (none) {
      ++withoutBeans;
      EXPECT_EQ(BonusScreen(), nullptr) << "nothing to multiply";
    } else {
      offeredWithBeans += BonusScreen() != nullptr;
    }
  }
  // Both groups must occur: without empty clears the rule goes untested, and without an offer in
  // the other group the empty ones might pass just because nothing is offered at all.
  EXPECT_GE(withoutBeans, 6);
  EXPECT_GE(offeredWithBeans, 1) << "a clear with beans still draws the offer";
}

TEST_F(MameBonusTest, OnlyAnSClearEverOffersIt) {
  for (int i = 0; i < 12; ++i) {
    SCOPED_TRACE(i);
    ASSERT_NO_FATAL_FAILURE(Play(ClearStage("Stage_A" + std::to_string(i), 1)));
    // These clears do have beans, so the rank alone holds the offer back. Were it drawn one time
    // in two, twelve misses in a row would come about once in 4096 runs.
    ASSERT_NO_FATAL_FAILURE(ClearWith(10, 1));
    ASSERT_EQ(manager()->m_clearRank, ClearRank::A);
    Seconds(3);
    EXPECT_EQ(BonusScreen(), nullptr);
  }
}

TEST_F(MameBonusTest, ThePauseHoldsTheOfferBack) {
  // Clears until one draws the offer, pausing right after each.
  for (int i = 0; i < 16; ++i) {
    ASSERT_NO_FATAL_FAILURE(Play(ClearStage("Stage_P" + std::to_string(i))));
    ASSERT_NO_FATAL_FAILURE(ClearWith(10));
    // PauseGame toggles: this call pauses, and the same call after the frames resumes.
    manager()->PauseGame();
    Frames(4 * 64);
    EXPECT_EQ(BonusScreen(), nullptr);
    manager()->PauseGame();
    // Just over the two-second delay, counted from the resume. A clear whose draw failed shows
    // nothing here, so the loop goes on to another.
    Seconds(2.1);
    if (BonusScreen()) return;
  }
  FAIL() << "no clear drew the offer";
}

// Over the clear panel the back key leaves the offer as its "もどる" does, and pauses nothing.
TEST_F(MameBonusTest, BackClosesTheOfferOnly) {
  ASSERT_NO_FATAL_FAILURE(OpenBonus(10));
  ASSERT_NE(BonusScreen(), nullptr);
  Pointer& pointer = engine.Service<Pointer>();
  // The press goes in between BeginFrame and Frame so that this frame sees it; the second pair
  // runs a frame without a new press, after which the screen must be gone.
  pointer.BeginFrame();
  pointer.PressBack();
  Frame();
  pointer.BeginFrame();
  Frame();
  EXPECT_EQ(BonusScreen(), nullptr);
  EXPECT_FALSE(manager()->isPaused());
}

TEST_F(MameBonusTest, ThePayoutMultipliesTheBattlesBeansOnceAndReachesTheFile) {
  save::IncrementMame(100);
  ASSERT_NO_FATAL_FAILURE(OpenBonus(40));
  mbMameBonus* bonus = Bonus();
  ASSERT_NE(bonus, nullptr);
  EXPECT_GE(bonus->m_nowBairitsu, 5);
  EXPECT_LE(bonus->m_nowBairitsu, 9);
  EXPECT_EQ(bonus->m_text_bairitsu[0]->text, std::to_string(bonus->m_nowBairitsu));
  EXPECT_EQ(bonus->m_nowMameNum->text, "40");
  EXPECT_FALSE(bonus->m_giveMameUIGroup->activeSelf());

  // Replaces the drawn multiplier so the sums are exact. The screen shows the full 40 x 7 = 280,
  // but the save gains 40 x 6 = 240, because the battle's own 40 are not part of the payout.
  bonus->m_nowBairitsu = 7;
  PressWatch();
  EXPECT_FALSE(bonus->paid()) << "the reward comes with the next frame";
  Frame();
  EXPECT_TRUE(bonus->paid());
  EXPECT_EQ(SavedBeans(), 100 + 240) << "flushed at once";
  EXPECT_EQ(bonus->m_giveMameNum->text, "280");
  EXPECT_TRUE(bonus->m_giveMameUIGroup->activeSelf());
  EXPECT_FALSE(bonus->m_showAdsUI->activeSelf());
  EXPECT_EQ(LogCount("報酬を受け取りました！"), 1);

  // The offer is gone; its button, and a second reward, change nothing.
  Frame();
  bonus->ShowRewardedAd();
  // Raises the reward flag by hand, as a second reward would; a screen that has paid must not add
  // another 240.
  Ads()->isRewarded = true;
  Frames(3);
  EXPECT_EQ(save::Load_MameNum(), 340);
  EXPECT_EQ(LogCount("報酬を受け取りました！"), 1);
  EXPECT_EQ(ads->shows, 1);
}

TEST_F(MameBonusTest, EveryNotificationIsLoggedAndOnlyAWatchedAdPays) {
  struct Case {
    const char* name;
    // Governs the first ad of the case; the ads fetched after it must load and pay normally for
    // the retry below to succeed.
    AdScript script;
    std::vector<const char*> logged;
    bool paid;
  };
  AdScript failLoad;
  failLoad.failLoad = true;
  AdScript failShow;
  failShow.failShow = true;
  AdScript skipped;
  skipped.reward = false;
  const Case cases[] = {
      {"watched", {},
       {"HandleRewardedAdLoaded event received", "HandleRewardedAdOpening event received",
        "HandleRewardedAdRewarded event received for 10 Reward", "HandleRewardedAdClosed event received"},
       true},
      {"failed to load", failLoad,
       {"HandleRewardedAdFailedToLoad event received with message: No fill", "まだ広告がロードされてないよ！"}, false},
      {"failed to show", failShow,
       {"HandleRewardedAdFailedToShow event received with message: The ad could not be shown"}, false},
      {"closed early", skipped, {"HandleRewardedAdClosed event received"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine.log().Clear();
    ads->scripts = {c.script};
    // Adding the negated count brings the save to zero, so the payment can be checked as an
    // absolute number.
    save::IncrementMame(-save::Load_MameNum());
    ASSERT_NO_FATAL_FAILURE(OpenBonus(40));
    const int loadsBefore = ads->loads;
    PressWatch();
    Frames(2);
    for (const char* line : c.logged) EXPECT_GE(LogCount(line), 1) << line;
    EXPECT_EQ(Bonus()->paid(), c.paid);
    // A multiplier of 5, for example, gives 40 x 4 = 160.
    EXPECT_EQ(save::Load_MameNum(), c.paid ? 40 * (Bonus()->m_nowBairitsu - 1) : 0);
    // After any of these the next press has an ad again.
    if (!c.paid) {
      // A failed load is fetched again by the first press, and an ad closed early by its closing,
      // so the count has already risen in those cases.
      if (ads->loads == loadsBefore) PressWatch();  // a failed show: this press fetches a new one
      Frames(2);
      PressWatch();
      Frames(2);
      EXPECT_TRUE(Bonus()->paid());
    }
    // The ad component survives a change of scene and turns later copies away, so without this the
    // next case would keep the old ad and its script would go unused.
    engine.world().DestroyAll();
  }
}

TEST_F(MameBonusTest, AFailedLoadIsRetriedWhenThePlayerAsksAndTheOfferSaysSo) {
  AdScript fail;
  fail.failLoad = true;
  ads->scripts = {fail};
  ASSERT_NO_FATAL_FAILURE(OpenBonus(40));
  EXPECT_EQ(ads->loads, 1);
  EXPECT_FALSE(Bonus()->m_notReadyNotice->activeSelf());
  PressWatch();
  EXPECT_EQ(LogCount("まだ広告がロードされてないよ！"), 1);
  EXPECT_TRUE(Bonus()->m_notReadyNotice->activeSelf()) << "the offer says the ad is not ready";
  EXPECT_EQ(ads->loads, 2) << "the press fetches a new ad";
  EXPECT_EQ(ads->shows, 0);
  // Gives the newly fetched ad the frame it needs to load before the next press.
  Frame();
  PressWatch();
  EXPECT_FALSE(Bonus()->m_notReadyNotice->activeSelf());
  EXPECT_EQ(ads->shows, 1);
  Frame();
  EXPECT_TRUE(Bonus()->paid());
}

TEST_F(MameBonusTest, AClosedAdIsFollowedByANewOneWithEveryHandler) {
  ASSERT_NO_FATAL_FAILURE(OpenBonus(10));
  PressWatch();
  Frames(2);
  ASSERT_EQ(ads->createdUnits.size(), 2u) << "closing made the next ad";
  ASSERT_TRUE(Ads()->rewardedAd->IsLoaded());
  // Handlers belong to the ad object, so the reload has to attach them again; a missing one would
  // leave that failure unreported.
  EXPECT_TRUE(Ads()->rewardedAd->OnAdFailedToLoad && Ads()->rewardedAd->OnAdFailedToShow &&
              Ads()->rewardedAd->OnAdOpening)
      << "a reloaded ad reports its failures too";
  EXPECT_EQ(ads->createdUnits[0], Ads()->AdUnitFor(IsDebugBuild()));
  EXPECT_EQ(ads->createdUnits[1], ads->createdUnits[0]);
}

TEST_F(MameBonusTest, ADebugBuildLoadsTheSampleUnitAndAReleaseBuildTheGamesOwn) {
  GoogleAds ids;
  EXPECT_EQ(ids.AdUnitFor(true), ids.m_android_adUnitID_test);
  EXPECT_EQ(ids.AdUnitFor(false), ids.m_android_adUnitID);
  EXPECT_NE(ids.m_android_adUnitID, ids.m_android_adUnitID_test);
  for (const std::string* id : {&ids.m_android_appID, &ids.m_ios_appID, &ids.m_ios_adUnitID, &ids.m_ios_adUnitID_test})
    EXPECT_FALSE(id->empty());
}

TEST_F(MameBonusTest, ARewardFromAnotherThreadIsPaidOnceOnTheNextFrame) {
  auto hand = std::make_unique<HandService>();
  HandService* service = hand.get();
  // Ownership moves to the engine, so the raw pointer taken above is the test's remaining way to
  // reach the service.
  engine.Service<RewardedAds>().SetService(std::move(hand));
  ASSERT_NO_FATAL_FAILURE(Play(ClearStage("Stage_T")));
  Frame();
  service->FromAnotherThread({{AdEvent::Loaded, {}, {}}});
  Frame();
  ASSERT_TRUE(Ads()->rewardedAd->IsLoaded());
  GameObject* s = engine.Instantiate(kMameBonusTemplate);
  s->GetComponent<mbMameBonus>()->ReceiveGetMame(20);
  Frame();
  PressWatch();
  PressWatch();
  EXPECT_EQ(service->shows, 1) << "a press while the ad shows is ignored";
  // The 2.5 Beans are the ad's own reward and show up in the log; the payout is worked out from
  // the screen's beans and multiplier.
  service->FromAnotherThread({{AdEvent::Opening, {}, {}}, {AdEvent::EarnedReward, {}, {2.5, "Beans"}}});
  EXPECT_FALSE(Bonus()->paid()) << "nothing happens off the frame";
  Frame();
  EXPECT_TRUE(Bonus()->paid());
  EXPECT_EQ(LogCount("HandleRewardedAdRewarded event received for 2.5 Beans"), 1);
  // Taken after the payout, so the check below shows that the close adds nothing more.
  const int beans = save::Load_MameNum();
  service->FromAnotherThread({{AdEvent::Closed, {}, {}}});
  Frames(3);
  EXPECT_EQ(save::Load_MameNum(), beans);
  EXPECT_EQ(LogCount("報酬を受け取りました！"), 1);
  EXPECT_EQ(service->mailboxes.size(), 2u) << "the reload after the close";
}

TEST_F(MameBonusTest, APressBeforeTheAdHasLoadedOnlySaysSo) {
  auto hand = std::make_unique<HandService>();
  HandService* service = hand.get();
  engine.Service<RewardedAds>().SetService(std::move(hand));
  ASSERT_NO_FATAL_FAILURE(Play(ClearStage("Stage_L")));
  // Creates the ad, but no Loaded is ever posted, so its load stays under way. Unlike after a
  // failed load, a press must then not request another ad.
  Frame();
  engine.Instantiate(kMameBonusTemplate)->GetComponent<mbMameBonus>()->ReceiveGetMame(20);
  Frame();
  PressWatch();
  Frames(2);
  EXPECT_EQ(LogCount("まだ広告がロードされてないよ！"), 1);
  EXPECT_EQ(service->shows, 0);
  EXPECT_EQ(service->mailboxes.size(), 1u) << "the load under way is not started again";
  EXPECT_TRUE(Bonus()->m_notReadyNotice->activeSelf());
  EXPECT_FALSE(Bonus()->paid());
}

TEST_F(MameBonusTest, ARewardAfterTheSceneChangedFindsNoScreenAndPaysNothing) {
  auto hand = std::make_unique<HandService>();
  HandService* service = hand.get();
  engine.Service<RewardedAds>().SetService(std::move(hand));
  ASSERT_NO_FATAL_FAILURE(Play(ClearStage("Stage_G")));
  Frame();
  service->FromAnotherThread({{AdEvent::Loaded, {}, {}}});
  Frame();
  engine.Instantiate(kMameBonusTemplate)->GetComponent<mbMameBonus>()->ReceiveGetMame(20);
  Frame();
  PressWatch();
  // The scene goes while the ad is showing, taking the bonus screen with it, so the reward posted
  // below reaches a component with no screen to pay.
  ASSERT_TRUE(engine.scenes().LoadNow("09_GameOver"));
  Frame();
  ASSERT_EQ(BonusScreen(), nullptr);
  ASSERT_NE(Ads(), nullptr) << "the ad component outlives the scene";
  service->FromAnotherThread({{AdEvent::EarnedReward, {}, {1, "Reward"}}, {AdEvent::Closed, {}, {}}});
  Frames(3);
  EXPECT_EQ(save::Load_MameNum(), 0);
  EXPECT_TRUE(engine.log().Contains(LogLevel::Warning, "no bean bonus screen"));
  EXPECT_TRUE(engine.world().Validate());
}

TEST_F(MameBonusTest, TheFirstAdComponentOfTheRunStaysAndLaterCopiesGo) {
  ASSERT_NO_FATAL_FAILURE(Play(ClearStage("Stage_1")));
  Frame();
  GoogleAds* first = Ads();
  ASSERT_NE(first, nullptr);
  ASSERT_NO_FATAL_FAILURE(Play(ClearStage("Stage_2")));
  // As long as a first component needs to create and load its ad, so a copy that wrongly stayed
  // would show up in the counts below.
  Frames(2);
  EXPECT_EQ(Ads(), first);
  EXPECT_EQ(CountNamed("GoogleAds"), 1);
  EXPECT_EQ(ads->createdUnits.size(), 1u) << "the copy loads nothing";
}

}  // namespace
}  // namespace mamori

/*
 * Follows ad notifications from the mailbox, where any thread may post them, to the handlers,
 * which run inside an engine frame. One service used here exposes its mailboxes so the tests can
 * post events by hand; the other plays prepared scripts. In both cases nothing reaches a handler,
 * and IsLoaded does not change, until the next Tick.
 */
#include <gtest/gtest.h>

#include <thread>

#include "platform/core/Engine.h"
#include "platform/services/RewardedAds.h"
#include "platform/services/ScriptedAdService.h"

namespace mamori {
namespace {

// Keeps the mailbox of every ad it makes, so a test can post as a network would.
class OpenService : public RewardedAdService {
 public:
  // One per ad in the order of creation, so index 0 is the first ad's. The shared pointers keep a
  // mailbox usable after its ad is gone.
  std::vector<std::shared_ptr<AdMailbox>> boxes;
  std::unique_ptr<RewardedAdBackend> Create(const std::string&, std::shared_ptr<AdMailbox> box) override {
    boxes.push_back(box);
    // No backend is needed: these tests never load or show such an ad, they only post to its
    // mailbox.
    return nullptr;
  }
};

struct RewardedAdsTest : ::testing::Test {
  Engine engine{EngineConfig{.seed = 1, .logEcho = false}};
  RewardedAds& ads = engine.Service<RewardedAds>();
};

TEST_F(RewardedAdsTest, NotificationsPostedOnOtherThreadsReachTheHandlersOnTheMainThreadInTheNextFrame) {
  auto service = std::make_unique<OpenService>();
  // Ownership moves to ads in the next line; this pointer stays usable because ads keeps the
  // service.
  OpenService* open = service.get();
  ads.SetService(std::move(service));
  std::shared_ptr<RewardedAd> ad = ads.Create("unit");
  std::vector<std::string> seen;
  const std::thread::id main = std::this_thread::get_id();
  bool allOnMain = true;
  auto note = [&](const char* what) {
    seen.push_back(what);
    // Remembers a single call on a wrong thread, since a later good call cannot set it back to
    // true.
    allOnMain = allOnMain && std::this_thread::get_id() == main;
  };
  ad->OnAdLoaded = [&](RewardedAd&) { note("loaded"); };
  ad->OnAdOpening = [&](RewardedAd&) { note("opening"); };
  ad->OnAdStarted = [&](RewardedAd&) { note("started"); };
  ad->OnUserEarnedReward = [&](RewardedAd&, const AdReward& r) { note(r.type == "Gem" ? "reward" : "?"); };
  ad->OnAdClosed = [&](RewardedAd&) { note("closed"); };
  // Many threads at once; each thread's own notifications keep their order.
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([box = open->boxes[0]] {
      for (int i = 0; i < 100; ++i) box->Post({AdEvent::Started, {}, {}});
    });
  open->boxes[0]->Post({AdEvent::Loaded, {}, {}});
  // Joining first makes sure that every notification has been posted before the list is checked
  // and the frame runs.
  for (auto& t : threads) t.join();
  EXPECT_TRUE(seen.empty()) << "nothing runs outside the frame";
  EXPECT_FALSE(ad->IsLoaded());
  engine.Tick(1.0 / 60);
  // Four threads of 100 started notifications and the one loaded, all delivered in a single frame.
  EXPECT_EQ(seen.size(), 401u);
  EXPECT_TRUE(ad->IsLoaded());
  EXPECT_TRUE(allOnMain);
  seen.clear();
  std::thread([box = open->boxes[0]] {
    box->Post({AdEvent::Opening, {}, {}});
    box->Post({AdEvent::EarnedReward, {}, {1, "Gem"}});
    box->Post({AdEvent::Closed, {}, {}});
  }).join();
  engine.Tick(1.0 / 60);
  // Posted from one thread, so their order is fixed; the reward's type arrives with it, otherwise
  // the list would hold "?".
  EXPECT_EQ(seen, (std::vector<std::string>{"opening", "reward", "closed"}));
}

TEST_F(RewardedAdsTest, AHandlerMayDropItsOwnAdAndAPostIntoAGoneAdIsHarmless) {
  auto service = std::make_unique<OpenService>();
  OpenService* open = service.get();
  ads.SetService(std::move(service));
  std::shared_ptr<RewardedAd> ad = ads.Create("unit");
  int closed = 0;
  ad->OnAdClosed = [&](RewardedAd&) {
    ++closed;
    // This drops the test's reference to the ad in the middle of its own delivery. The second
    // notification runs the handler again and replaces the replacement, hence three mailboxes in
    // the end. The new ads have no handlers.
    ad = ads.Create("next");  // the reload replaces the ad whose handler runs
  };
  open->boxes[0]->Post({AdEvent::Closed, {}, {}});
  open->boxes[0]->Post({AdEvent::Closed, {}, {}});  // still delivered: the old ad lives until its delivery ends
  engine.Tick(1.0 / 60);
  EXPECT_EQ(closed, 2);
  EXPECT_EQ(open->boxes.size(), 3u);
  // The mailbox itself is still held by the service, so posting to it is valid; only the ad that
  // would receive the mail has gone.
  open->boxes[0]->Post({AdEvent::Closed, {}, {}});
  engine.Tick(1.0 / 60);
  EXPECT_EQ(closed, 2) << "the replaced ad is gone; its mail is dropped";
}

TEST_F(RewardedAdsTest, TheScriptedServiceFollowsItsScriptsThenItsFallback) {
  auto service = std::make_unique<ScriptedAdService>();
  ScriptedAdService* scripted = service.get();
  ads.SetService(std::move(service));
  AdScript failLoad;
  failLoad.failLoad = true;
  failLoad.loadError = "offline";
  AdScript failShow;
  failShow.failShow = true;
  // Each load takes the next script, which also decides how the show after it ends. The first load
  // fails, the second succeeds but its show fails, and the third finds the list empty and uses the
  // fallback, which loads and gives the reward.
  scripted->scripts = {failLoad, failShow};
  std::shared_ptr<RewardedAd> ad = ads.Create("u");
  std::vector<std::string> seen;
  ad->OnAdLoaded = [&](RewardedAd&) { seen.push_back("loaded"); };
  ad->OnAdFailedToLoad = [&](RewardedAd&, const std::string& m) { seen.push_back("load failed: " + m); };
  ad->OnAdFailedToShow = [&](RewardedAd&, const std::string&) { seen.push_back("show failed"); };
  ad->OnUserEarnedReward = [&](RewardedAd&, const AdReward&) { seen.push_back("reward"); };
  ad->OnAdClosed = [&](RewardedAd&) { seen.push_back("closed"); };
  // One frame after each action, because its notifications are delivered only then and the next
  // action depends on the state they leave.
  auto step = [&](auto action) {
    action();
    engine.Tick(1.0 / 60);
  };
  step([&] { ad->LoadAd({}); });
  step([&] { ad->LoadAd({}); });
  EXPECT_TRUE(ad->IsLoaded());
  step([&] { ad->Show(); });
  // A failed show uses the ad up too, so it has to be loaded again.
  EXPECT_FALSE(ad->IsLoaded());
  step([&] { ad->LoadAd({}); });
  step([&] { ad->Show(); });
  EXPECT_EQ(seen, (std::vector<std::string>{"load failed: offline", "loaded", "show failed", "loaded", "reward",
                                            "closed"}));
  EXPECT_EQ(scripted->loads, 3);
  EXPECT_EQ(scripted->shows, 2);
}

}  // namespace
}  // namespace mamori

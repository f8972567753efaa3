#include "economy/GoogleAds.h"

#include <sstream>

#include "economy/GoogleAdsSettings.h"
#include "economy/mbMameBonus.h"
#include "platform/core/Engine.h"
#include "platform/services/BuildInfo.h"
#include "platform/services/RewardedAds.h"

namespace mamori {
namespace {

// A real number as C#'s default ToString writes it: "10", "2.5".
std::string GeneralNumber(double value) {
  std::ostringstream out;
  out.precision(15);
  out << value;
  return out.str();
}

}  // namespace

GoogleAds::GoogleAds() {
  const GoogleAdsIds ids = BuiltGoogleAdsIds();
  m_android_appID = ids.androidAppID;
  m_ios_appID = ids.iosAppID;
  m_android_adUnitID = ids.androidAdUnitID;
  m_ios_adUnitID = ids.iosAdUnitID;
  m_android_adUnitID_test = ids.androidAdUnitIDTest;
  m_ios_adUnitID_test = ids.iosAdUnitIDTest;
}

GoogleAds* GoogleAds::Instance(Engine& engine) {
  return instanceEngine == engine.serial() ? instance.Get() : nullptr;
}

void GoogleAds::CreateSingleton() {
  if (GoogleAds* first = Instance(engine()); first && first != this) {
    world().Destroy(&gameObject());
    return;
  }
  instance = this;
  instanceEngine = engine().serial();
  world().DontDestroyOnLoad(&gameObject());
}

void GoogleAds::Start() {
  // A copy that is on its way out loads nothing.
  if (Instance(engine()) != this) return;
  CreateAndLoadRewardedAd();
}

// The first load and every reload alike: a new ad with all six handlers, so
// that a reloaded ad's failures are logged too.
void GoogleAds::CreateAndLoadRewardedAd() {
  rewardedAd = engine().Service<RewardedAds>().Create(AdUnitFor(IsDebugBuild()));
  Ref<GoogleAds> self = this;
  RewardedAd& ad = *rewardedAd;
  ad.OnAdLoaded = [self](RewardedAd& s) {
    if (GoogleAds* g = self.Get()) g->HandleRewardedAdLoaded(s);
  };
  ad.OnAdFailedToLoad = [self](RewardedAd& s, const std::string& m) {
    if (GoogleAds* g = self.Get()) g->HandleRewardedAdFailedToLoad(s, m);
  };
  ad.OnAdOpening = [self](RewardedAd& s) {
    if (GoogleAds* g = self.Get()) g->HandleRewardedAdOpening(s);
  };
  ad.OnAdFailedToShow = [self](RewardedAd& s, const std::string& m) {
    if (GoogleAds* g = self.Get()) g->HandleRewardedAdFailedToShow(s, m);
  };
  ad.OnUserEarnedReward = [self](RewardedAd& s, const AdReward& r) {
    if (GoogleAds* g = self.Get()) g->HandleUserEarnedReward(s, r);
  };
  ad.OnAdClosed = [self](RewardedAd& s) {
    if (GoogleAds* g = self.Get()) g->HandleRewardedAdClosed(s);
  };
  m_loading = true;
  m_showing = false;
  ad.LoadAd(AdRequest{});
}

void GoogleAds::Update() {
  if (isRewarded.exchange(false)) ShowRewardResult();
}

bool GoogleAds::UserChoseToWatchAd() {
  if (m_showing) return false;  // one ad at a time; a second press changes nothing
  if (rewardedAd && rewardedAd->IsLoaded()) {
    m_showing = true;
    rewardedAd->Show();
    return true;
  }
  engine().log().Info("まだ広告がロードされてないよ！");
  // A failed load (or a spent ad) is tried again now, instead of never.
  if (!m_loading) CreateAndLoadRewardedAd();
  return false;
}

void GoogleAds::ShowRewardResult() {
  mbMameBonus* bonus = world().FindObjectOfType<mbMameBonus>();
  if (!bonus) {
    engine().log().Warning("the reward came with no bean bonus screen open; nothing is paid");
    return;
  }
  bonus->GiveMame();
}

void GoogleAds::HandleRewardedAdLoaded(RewardedAd& sender) {
  if (&sender == rewardedAd.get()) m_loading = false;
  engine().log().Info("HandleRewardedAdLoaded event received");
}

void GoogleAds::HandleRewardedAdFailedToLoad(RewardedAd& sender, const std::string& message) {
  if (&sender == rewardedAd.get()) m_loading = false;
  engine().log().Info("HandleRewardedAdFailedToLoad event received with message: " + message);
}

void GoogleAds::HandleRewardedAdOpening(RewardedAd&) { engine().log().Info("HandleRewardedAdOpening event received"); }

void GoogleAds::HandleRewardedAdFailedToShow(RewardedAd& sender, const std::string& message) {
  if (&sender == rewardedAd.get()) m_showing = false;  // the next press loads a fresh ad
  engine().log().Info("HandleRewardedAdFailedToShow event received with message: " + message);
}

void GoogleAds::HandleUserEarnedReward(RewardedAd&, const AdReward& reward) {
  engine().log().Info("HandleRewardedAdRewarded event received for " + GeneralNumber(reward.amount) + " " +
                      reward.type);
  isRewarded.store(true);
}

void GoogleAds::HandleRewardedAdClosed(RewardedAd& sender) {
  engine().log().Info("HandleRewardedAdClosed event received");
  // Runs on the main thread (the ad's notifications are delivered there);
  // the ad being replaced is kept alive by the delivery until this returns.
  if (&sender == rewardedAd.get()) CreateAndLoadRewardedAd();
}

}  // namespace mamori

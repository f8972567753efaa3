#pragma once
// One per run: owns the rewarded ad, keeps one loaded, shows it when the
// player asks, logs the ad's notifications and hands an earned reward to the
// open bean bonus screen in its next frame update. Its object survives scene
// loads; a later copy destroys its own object.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "game/mbCustomMB.h"
#include "platform/core/Ref.h"
#include "platform/services/RewardedAd.h"

namespace mamori {

class GoogleAds : public mbCustomMB {
 public:
  std::string m_android_appID;
  std::string m_ios_appID;
  std::string m_android_adUnitID;
  std::string m_ios_adUnitID;
  std::string m_android_adUnitID_test;
  std::string m_ios_adUnitID_test;

  std::shared_ptr<RewardedAd> rewardedAd;
  // Set by the reward notification, taken by the frame update. Atomic, so it
  // stays sound also for a service that calls its handlers on its own thread.
  std::atomic<bool> isRewarded{false};

  // The one of the run in this engine, or null.
  static GoogleAds* Instance(Engine& engine);

  GoogleAds();
  void Awake() override { CreateSingleton(); }
  void Start() override;
  void Update() override;

  // The unit to load: the sample unit in a debug build, the game's own otherwise.
  std::string AdUnitFor(bool debugBuild) const { return debugBuild ? m_android_adUnitID_test : m_android_adUnitID; }

  // Shows the loaded ad; true when it was asked to show. Not loaded: logs, and
  // starts a new load if the last one failed. Ignored while an ad shows.
  bool UserChoseToWatchAd();
  void ShowRewardResult();

  void HandleRewardedAdLoaded(RewardedAd& sender);
  void HandleRewardedAdFailedToLoad(RewardedAd& sender, const std::string& message);
  void HandleRewardedAdOpening(RewardedAd& sender);
  void HandleRewardedAdFailedToShow(RewardedAd& sender, const std::string& message);
  void HandleRewardedAdClosed(RewardedAd& sender);
  void HandleUserEarnedReward(RewardedAd& sender, const AdReward& reward);

  bool isShowing() const { return m_showing; }
  bool isLoading() const { return m_loading; }

 private:
  static inline Ref<GoogleAds> instance;
  static inline uint64_t instanceEngine = 0;

  void CreateSingleton();
  void CreateAndLoadRewardedAd();

  bool m_loading = false;
  bool m_showing = false;
};

}  // namespace mamori

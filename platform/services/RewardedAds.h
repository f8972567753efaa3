#pragma once
// Makes rewarded ads through the run's ad service and hands every live ad's
// notifications to its handlers at the start of each frame, on the main
// thread. An engine service; without a service set it uses a scripted one
// that loads, shows and rewards at once (headless runs and tests).
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/services/RewardedAd.h"

namespace mamori {

class RewardedAds : public EngineService {
 public:
  explicit RewardedAds(Engine& engine);
  ~RewardedAds() override;

  // The service for every ad made from now on. The one it replaces is kept
  // until the end, so that ads it made still have it.
  void SetService(std::unique_ptr<RewardedAdService> service);
  RewardedAdService& service();

  // The caller owns the ad; the delivery keeps it alive while its handlers run,
  // so a handler may drop the last reference to its own ad.
  std::shared_ptr<RewardedAd> Create(const std::string& unitId);

  // The input phase's step: every live ad's notifications, in the order the ads were made.
  void Deliver();

 private:
  std::vector<std::weak_ptr<RewardedAd>> ads_;
  std::vector<std::unique_ptr<RewardedAdService>> retired_;
  std::unique_ptr<RewardedAdService> service_;
};

}  // namespace mamori

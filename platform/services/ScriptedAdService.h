#pragma once
// The ad service of headless runs and tests: what each load and show does is
// scripted, and its notifications are posted at once, so the ad's handlers see
// them at the start of the next frame. Made by RewardedAds when no other
// service is set; a test keeps a pointer to the one it sets.
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/services/RewardedAd.h"

namespace mamori {

// What one ad does, from its load to its close.
struct AdScript {
  bool failLoad = false;
  std::string loadError = "No fill";
  bool failShow = false;
  std::string showError = "The ad could not be shown";
  bool reward = true;  // the viewer watched to the end
  AdReward rewardValue{10, "Reward"};
};

class ScriptedAdService : public RewardedAdService {
 public:
  // Each load takes the next script, then `fallback` once they are used up.
  std::deque<AdScript> scripts;
  AdScript fallback;

  // What happened, for tests.
  std::vector<std::string> createdUnits;
  int loads = 0;
  int shows = 0;

  std::unique_ptr<RewardedAdBackend> Create(const std::string& unitId, std::shared_ptr<AdMailbox> mailbox) override;

 private:
  class Ad;
  AdScript Next();
};

}  // namespace mamori

#pragma once
// Rewarded breaks of the page's ad-break API: the page shows the ad and its
// callbacks come back as the ad's notifications. Browser build only; a page
// without such an API gets the game's own ad card instead (DesktopAdService,
// run by the main loop there). Owned by RewardedAds once the app sets it.
#include <memory>
#include <string>

#include "platform/services/RewardedAd.h"

namespace mamori {

class BrowserAdService : public RewardedAdService {
 public:
  // The page offers rewarded breaks (always false outside a browser).
  static bool Available();
  std::unique_ptr<RewardedAdBackend> Create(const std::string& unitId, std::shared_ptr<AdMailbox> mailbox) override;
};

}  // namespace mamori

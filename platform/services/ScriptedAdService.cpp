/*
 * Plays ad backends from scripts. Each load takes a script and keeps it for the show that follows,
 * and both post their results straight into the mailbox while counting calls on the service.
 */
#include "platform/services/ScriptedAdService.h"

namespace mamori {

class ScriptedAdService::Ad : public RewardedAdBackend {
 public:
  Ad(ScriptedAdService& service, std::shared_ptr<AdMailbox> mailbox)
      : service_(service), mailbox_(std::move(mailbox)) {}

  void Load(const AdRequest&) override {
    ++service_.loads;
    script_ = service_.Next();
    loaded_ = !script_.failLoad;
    if (script_.failLoad)
      mailbox_->Post({AdEvent::FailedToLoad, script_.loadError, {}});
    else
      mailbox_->Post({AdEvent::Loaded, {}, {}});
  }

  void Show() override {
    ++service_.shows;
    if (!loaded_ || script_.failShow) {
      // The flag is read before it is cleared: a loaded ad reports the script's error, an unloaded
      // one the fixed text.
      mailbox_->Post({AdEvent::FailedToShow, loaded_ ? script_.showError : "The ad is not loaded", {}});
      loaded_ = false;
      return;
    }
    loaded_ = false;
    mailbox_->Post({AdEvent::Opening, {}, {}});
    mailbox_->Post({AdEvent::Started, {}, {}});
    // Without a reward the ad still opens, starts and closes.
    if (script_.reward) mailbox_->Post({AdEvent::EarnedReward, {}, script_.rewardValue});
    mailbox_->Post({AdEvent::Closed, {}, {}});
  }

 private:
  // A plain reference, used by each load and show, so the service must outlive its ads.
  ScriptedAdService& service_;
  std::shared_ptr<AdMailbox> mailbox_;
  AdScript script_;
  bool loaded_ = false;
};

AdScript ScriptedAdService::Next() {
  if (scripts.empty()) return fallback;
  AdScript s = std::move(scripts.front());
  scripts.pop_front();
  return s;
}

std::unique_ptr<RewardedAdBackend> ScriptedAdService::Create(const std::string& unitId,
                                                             std::shared_ptr<AdMailbox> mailbox) {
  createdUnits.push_back(unitId);
  return std::make_unique<Ad>(*this, std::move(mailbox));
}

}  // namespace mamori

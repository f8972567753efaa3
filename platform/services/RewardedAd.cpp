/*
 * Carries notifications from the posting threads to an ad's handlers. Only the mailbox is locked:
 * Deliver empties it in one go, then runs the handlers with the lock released. Load and show
 * requests just go to the backend, if there is one.
 */
#include "platform/services/RewardedAd.h"

namespace mamori {

void AdMailbox::Post(AdNotification notification) {
  std::lock_guard lock(mutex_);
  items_.push_back(std::move(notification));
}

std::vector<AdNotification> AdMailbox::Take() {
  std::vector<AdNotification> out;
  std::lock_guard lock(mutex_);
  // Swapping keeps the lock short; whatever is posted while handlers run waits for the next
  // Deliver.
  out.swap(items_);
  return out;
}

RewardedAd::RewardedAd(std::string unitId, std::unique_ptr<RewardedAdBackend> backend,
                       std::shared_ptr<AdMailbox> mailbox)
    : unitId_(std::move(unitId)), backend_(std::move(backend)), mailbox_(std::move(mailbox)) {}

RewardedAd::~RewardedAd() = default;

void RewardedAd::LoadAd(const AdRequest& request) {
  // The ad counts as not loaded until a later Deliver hands over a Loaded notification.
  loaded_ = false;
  if (backend_) backend_->Load(request);
}

void RewardedAd::Show() {
  loaded_ = false;  // an ad is shown once
  if (backend_) backend_->Show();
}

void RewardedAd::Deliver() {
  for (AdNotification& n : mailbox_->Take()) {
    switch (n.event) {
      case AdEvent::Loaded:
        // Set before the handler runs, so a handler that asks IsLoaded gets true.
        loaded_ = true;
        if (OnAdLoaded) OnAdLoaded(*this);
        break;
      case AdEvent::FailedToLoad:
        loaded_ = false;
        if (OnAdFailedToLoad) OnAdFailedToLoad(*this, n.message);
        break;
      case AdEvent::Opening:
        if (OnAdOpening) OnAdOpening(*this);
        break;
      case AdEvent::Started:
        if (OnAdStarted) OnAdStarted(*this);
        break;
      case AdEvent::FailedToShow:
        if (OnAdFailedToShow) OnAdFailedToShow(*this, n.message);
        break;
      case AdEvent::EarnedReward:
        if (OnUserEarnedReward) OnUserEarnedReward(*this, n.reward);
        break;
      case AdEvent::Closed:
        if (OnAdClosed) OnAdClosed(*this);
        break;
    }
  }
}

}  // namespace mamori

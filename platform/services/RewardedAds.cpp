/*
 * Keeps weak references to the ads it makes and, from a hook in the input phase, polls the
 * services before each live ad empties its mailbox. That order lets whatever a service posts while
 * polled reach the handlers in the same frame.
 */
#include "platform/services/RewardedAds.h"

#include <algorithm>

#include "platform/services/ScriptedAdService.h"

namespace mamori {

RewardedAds::RewardedAds(Engine& engine) { engine.AddPhaseHook(Phase::Input, [this] { Deliver(); }); }

RewardedAds::~RewardedAds() = default;

void RewardedAds::SetService(std::unique_ptr<RewardedAdService> service) {
  if (service_) retired_.push_back(std::move(service_));
  service_ = std::move(service);
}

RewardedAdService& RewardedAds::service() {
  if (!service_) service_ = std::make_unique<ScriptedAdService>();
  return *service_;
}

std::shared_ptr<RewardedAd> RewardedAds::Create(const std::string& unitId) {
  auto mailbox = std::make_shared<AdMailbox>();
  auto ad = std::make_shared<RewardedAd>(unitId, service().Create(unitId, mailbox), mailbox);
  ads_.push_back(ad);
  return ad;
}

void RewardedAds::Deliver() {
  for (const std::unique_ptr<RewardedAdService>& old : retired_) old->Poll();
  if (service_) service_->Poll();
  std::erase_if(ads_, [](const std::weak_ptr<RewardedAd>& w) { return w.expired(); });
  // A handler may make new ads (a reload); those wait for the next frame.
  const size_t count = ads_.size();
  // Indexed, because a handler that creates an ad appends to ads_ and may move its storage, which
  // would invalidate iterators.
  for (size_t i = 0; i < count; ++i)
    if (std::shared_ptr<RewardedAd> ad = ads_[i].lock()) ad->Deliver();
}

}  // namespace mamori

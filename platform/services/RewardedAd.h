#pragma once
// A rewarded video ad as game code sees it, and the service interface behind
// it. A service may raise its notifications on any thread; they wait in the
// ad's mailbox and are handed to the handlers on the main thread at the start
// of the next frame (the input phase), so no handler ever runs beside game code.
// Ads are made by the RewardedAds engine service and owned by whoever asked.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace mamori {

// The default request; our services need nothing in it.
struct AdRequest {};

struct AdReward {
  double amount = 0;
  std::string type;
};

enum class AdEvent : uint8_t { Loaded, FailedToLoad, Opening, Started, FailedToShow, EarnedReward, Closed };

struct AdNotification {
  AdEvent event = AdEvent::Loaded;
  std::string message;  // FailedToLoad, FailedToShow
  AdReward reward;      // EarnedReward
};

// Where a service drops notifications, from any thread.
class AdMailbox {
 public:
  void Post(AdNotification notification);
  // Everything posted so far, oldest first; the mailbox is empty after.
  std::vector<AdNotification> Take();

 private:
  std::mutex mutex_;
  std::vector<AdNotification> items_;
};

// One ad of a service: it loads and shows and reports into its mailbox.
class RewardedAdBackend {
 public:
  virtual ~RewardedAdBackend() = default;
  virtual void Load(const AdRequest& request) = 0;
  virtual void Show() = 0;
};

class RewardedAdService {
 public:
  virtual ~RewardedAdService() = default;
  // A service keeps the mailbox as long as it may still post into it.
  virtual std::unique_ptr<RewardedAdBackend> Create(const std::string& unitId,
                                                    std::shared_ptr<AdMailbox> mailbox) = 0;
  // Main thread, each frame before the mailboxes are read: a service that has
  // no thread of its own posts what has come due.
  virtual void Poll() {}
};

class RewardedAd {
 public:
  RewardedAd(std::string unitId, std::unique_ptr<RewardedAdBackend> backend, std::shared_ptr<AdMailbox> mailbox);
  ~RewardedAd();
  RewardedAd(const RewardedAd&) = delete;
  RewardedAd& operator=(const RewardedAd&) = delete;

  // Main thread. A handler left empty drops its notification.
  std::function<void(RewardedAd& sender)> OnAdLoaded;
  std::function<void(RewardedAd& sender, const std::string& message)> OnAdFailedToLoad;
  std::function<void(RewardedAd& sender)> OnAdOpening;
  std::function<void(RewardedAd& sender)> OnAdStarted;
  std::function<void(RewardedAd& sender, const std::string& message)> OnAdFailedToShow;
  std::function<void(RewardedAd& sender, const AdReward& reward)> OnUserEarnedReward;
  std::function<void(RewardedAd& sender)> OnAdClosed;

  void LoadAd(const AdRequest& request);
  // Loaded and not yet shown, as far as the handed notifications tell.
  bool IsLoaded() const { return loaded_; }
  void Show();
  const std::string& unitId() const { return unitId_; }

  // Hands what the mailbox holds to the handlers (RewardedAds does, each frame).
  void Deliver();

 private:
  std::string unitId_;
  std::unique_ptr<RewardedAdBackend> backend_;
  std::shared_ptr<AdMailbox> mailbox_;
  bool loaded_ = false;
};

}  // namespace mamori

#pragma once
// The desktop's rewarded-ad service: an advertisement of our own, a full-screen
// card with a countdown whose close button appears when the countdown ends.
// Its notifications come from a delivery thread of the service, as a phone's
// ad network sends them; the ads' mailboxes carry them back to the main thread.
// In the browser build, which has no threads, the main loop delivers them.
// Owned by RewardedAds once the app sets it.
#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/services/RewardedAd.h"

namespace mamori {

class Button;
class Engine;
class Image;
class Text;

struct DesktopAdDef {
  float loadDelaySeconds = 0.4f;  // wall-clock time the delivery thread takes to "fetch" an ad
  float countdownSeconds = 5;     // real time the card stands before it may be closed
  AdReward reward{1, "Reward"};
  std::string headline = "おすすめアプリ";
  std::string body = "この広告はデスクトップ版の見本です";
};

inline constexpr const char* kDesktopAdCardName = "DesktopAdCard";

class DesktopAdService : public RewardedAdService {
 public:
  explicit DesktopAdService(Engine& engine);
  DesktopAdService(Engine& engine, DesktopAdDef def);
  ~DesktopAdService() override;

  std::unique_ptr<RewardedAdBackend> Create(const std::string& unitId, std::shared_ptr<AdMailbox> mailbox) override;
  void Poll() override;

  // The delivery thread: posts into a mailbox after a delay, off the main thread.
  class Delivery;

 private:
  class Ad;
  Engine& engine_;
  DesktopAdDef def_;
  std::shared_ptr<Delivery> delivery_;
};

// The card on screen while an ad shows (on the root of "DesktopAdCard").
// Counts real time, so a paused or doubled game does not change its length.
class DesktopAdCard : public Component {
 public:
  float countdownSeconds = 5;
  Ref<Text> m_countdownText;
  Ref<Image> m_progressFill;
  Ref<Text> m_headline;
  Ref<Button> m_closeButton;

  float remaining() const { return remaining_; }
  bool rewarded() const { return rewarded_; }

  void Start() override;
  void Update() override;
  void Close();

 private:
  friend class DesktopAdService;
  void ShowRemaining();
  std::shared_ptr<DesktopAdService::Delivery> delivery_;
  std::shared_ptr<AdMailbox> mailbox_;
  AdReward reward_;
  float remaining_ = 5;
  float age_ = 0;
  bool rewarded_ = false;
  bool closed_ = false;
};

}  // namespace mamori

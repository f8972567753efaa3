#include "platform/services/BrowserAdService.h"

#include <map>
#include <string_view>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace mamori {
namespace {

// The breaks under way, by the number the page's callback names.
struct Break {
  std::weak_ptr<AdMailbox> mailbox;
  bool shown = false;
};
std::map<int, Break>& Breaks() {
  static std::map<int, Break> breaks;
  return breaks;
}

class BreakAd : public RewardedAdBackend {
 public:
  explicit BreakAd(std::shared_ptr<AdMailbox> mailbox) : mailbox_(std::move(mailbox)) {}

  // A break is asked for when it is shown; there is nothing to fetch first.
  void Load(const AdRequest&) override {
    loaded_ = true;
    mailbox_->Post({AdEvent::Loaded, {}, {}});
  }

  void Show() override {
    if (!loaded_) {
      mailbox_->Post({AdEvent::FailedToShow, "The ad is not loaded", {}});
      return;
    }
    loaded_ = false;
    static int next = 1;
    const int id = next++;
    Breaks()[id] = {mailbox_, false};
#ifdef __EMSCRIPTEN__
    EM_ASM(
        {
          var id = $0;
          window["mamori"]["showRewardedBreak"](function(event) {
            Module["ccall"]("mamori_ad_break_event", null, [ "number", "string" ], [ id, String(event) ]);
          });
        },
        id);
#endif
  }

 private:
  std::shared_ptr<AdMailbox> mailbox_;
  bool loaded_ = false;
};

}  // namespace

bool BrowserAdService::Available() {
#ifdef __EMSCRIPTEN__
  return EM_ASM_INT({
           return typeof window !== "undefined" && window["mamori"] && window["mamori"]["adBreakAvailable"] &&
                          window["mamori"]["adBreakAvailable"]()
                      ? 1
                      : 0;
         }) != 0;
#else
  return false;
#endif
}

std::unique_ptr<RewardedAdBackend> BrowserAdService::Create(const std::string&, std::shared_ptr<AdMailbox> mailbox) {
  return std::make_unique<BreakAd>(std::move(mailbox));
}

}  // namespace mamori

// The page's callbacks: "ready" (the ad is about to show), "viewed" (the
// reward is earned), "dismissed", and "done:<status>" at the end of the break.
extern "C" {
#ifdef __EMSCRIPTEN__
EMSCRIPTEN_KEEPALIVE
#endif
void mamori_ad_break_event(int id, const char* event) {
  using namespace mamori;
  auto it = Breaks().find(id);
  if (it == Breaks().end()) return;
  std::shared_ptr<AdMailbox> mailbox = it->second.mailbox.lock();
  const std::string_view name = event ? event : "";
  if (!mailbox) {
    if (name.starts_with("done:")) Breaks().erase(it);
    return;
  }
  if (name == "ready") {
    it->second.shown = true;
    mailbox->Post({AdEvent::Opening, {}, {}});
    mailbox->Post({AdEvent::Started, {}, {}});
  } else if (name == "viewed") {
    mailbox->Post({AdEvent::EarnedReward, {}, {1, "Reward"}});
  } else if (name.starts_with("done:")) {
    if (it->second.shown)
      mailbox->Post({AdEvent::Closed, {}, {}});
    else
      mailbox->Post({AdEvent::FailedToShow, "no ad was shown (" + std::string(name.substr(5)) + ")", {}});
    Breaks().erase(it);
  }
}
}

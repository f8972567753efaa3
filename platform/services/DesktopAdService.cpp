/*
 * Plays a rewarded ad as a card built from the game's own UI. Show builds the card, whose Update
 * counts down in unscaled time, posts the reward and reveals the close button; Close posts the end
 * and removes the card. Every notification passes through one Delivery, shared by the service, its
 * ads and their cards, which sorts the posts by due time and hands each to its mailbox. A thread
 * does the handing over, except in the browser build, where nothing arrives unless Poll is called.
 */
#include "platform/services/DesktopAdService.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIFactory.h"

namespace mamori {

// One thread and a queue of timed posts. The main thread only queues; the
// thread only posts into mailboxes, which lock; nothing else is shared. The
// browser build has no threads: there the queue waits for the main loop's
// Pump.
class DesktopAdService::Delivery {
 public:
  using Clock = std::chrono::steady_clock;

#ifdef __EMSCRIPTEN__
  Delivery() = default;
#else
  Delivery() : thread_([this] { Run(); }) {}
  ~Delivery() {
    {
      // Set under the lock: Run holds it from testing stop_ until it waits, so the wake cannot
      // fall between the two and be missed.
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    wake_.notify_all();
    thread_.join();  // posts still waiting are dropped: their ads are gone with the run
  }
#endif
  Delivery(const Delivery&) = delete;
  Delivery& operator=(const Delivery&) = delete;

  // A negative delay counts as none. A post without delay overtakes a waiting one: queued at 0.5
  // s, it goes out before one queued at 0 s with a delay of 1 s.
  void Post(std::shared_ptr<AdMailbox> mailbox, AdNotification n, float delaySeconds = 0) {
    const auto due = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                        std::chrono::duration<float>(std::max(delaySeconds, 0.0f)));
    {
      std::lock_guard lock(mutex_);
      jobs_.push_back({due, std::move(mailbox), std::move(n)});
      // Kept in due order; equal times keep the order they were queued in.
      std::stable_sort(jobs_.begin(), jobs_.end(), [](const Job& a, const Job& b) { return a.due < b.due; });
    }
    // Also needed when jobs are already waiting: the new one may be due before the one the thread
    // sleeps for.
    wake_.notify_all();
  }

  // Without a thread: the posts that have come due, handed over on the main thread.
  void Pump() {
#ifdef __EMSCRIPTEN__
    while (!jobs_.empty() && Clock::now() >= jobs_.front().due) {
      Job job = std::move(jobs_.front());
      jobs_.pop_front();
      job.mailbox->Post(std::move(job.notification));
    }
#endif
  }

 private:
  struct Job {
    Clock::time_point due;
    std::shared_ptr<AdMailbox> mailbox;
    AdNotification notification;
  };

#ifndef __EMSCRIPTEN__
  void Run() {
    std::unique_lock lock(mutex_);
    while (!stop_) {
      if (jobs_.empty()) {
        // A wait may end by a new job, by the stop or for no reason, so the loop tests everything
        // again.
        wake_.wait(lock);
        continue;
      }
      if (Clock::now() < jobs_.front().due) {
        wake_.wait_until(lock, jobs_.front().due);
        continue;
      }
      Job job = std::move(jobs_.front());
      jobs_.pop_front();
      // Unlocked while the mailbox takes the post, so the main thread can go on queueing and the
      // two locks are never held together here.
      lock.unlock();
      job.mailbox->Post(std::move(job.notification));
      lock.lock();
    }
  }
#endif

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Job> jobs_;
#ifndef __EMSCRIPTEN__
  bool stop_ = false;
  std::thread thread_;  // last: it starts once everything above is made
#endif
};

// Copies the definition and shares the delivery, so it needs the service only while it is made;
// the engine must outlive it.
class DesktopAdService::Ad : public RewardedAdBackend {
 public:
  Ad(DesktopAdService& service, std::shared_ptr<AdMailbox> mailbox)
      : engine_(service.engine_), def_(service.def_), delivery_(service.delivery_), mailbox_(std::move(mailbox)) {}

  void Load(const AdRequest&) override {
    loaded_ = true;
    delivery_->Post(mailbox_, {AdEvent::Loaded, {}, {}}, def_.loadDelaySeconds);
  }

  void Show() override {
    if (!loaded_) {
      delivery_->Post(mailbox_, {AdEvent::FailedToShow, "The ad is not loaded", {}});
      return;
    }
    // The card is looked up by name, so ads of different units exclude each other too. The refused
    // ad stays loaded and can be shown later.
    if (engine_.world().Find(kDesktopAdCardName)) {
      delivery_->Post(mailbox_, {AdEvent::FailedToShow, "Another ad is showing", {}});
      return;
    }
    // One Load is good for one showing.
    loaded_ = false;
    BuildCard();
    delivery_->Post(mailbox_, {AdEvent::Opening, {}, {}});
    delivery_->Post(mailbox_, {AdEvent::Started, {}, {}});
  }

 private:
  void BuildCard() {
    World& world = engine_.world();
    Canvas* canvas = ui::CreateCanvas(world, kDesktopAdCardName, 2500);
    // The card must outlast a scene change, or its countdown would stop and the ad would never
    // report its end.
    world.DontDestroyOnLoad(&canvas->gameObject());
    Transform* root = &canvas->transform();
    // Takes every touch: the game below waits until the ad is closed.
    ui::CreateImage(world, "Shade", root, RectDef::Stretch(), Color{0.02f, 0.02f, 0.06f, 0.92f});
    Image* card = ui::CreateImage(world, "Card", root, RectDef::At({0.5f, 0.5f}, {0, 0}, {1200, 720}),
                                  Color::Hex(0x2B6CB0));
    card->raycastTarget = false;
    Transform* c = &card->transform();
    Image* band = ui::CreateImage(world, "Band", c, RectDef{{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 200}},
                                  Color::Hex(0xF6AD55));
    band->raycastTarget = false;
    ui::CreateText(world, "Tag", c, RectDef::At({0, 1}, {90, -30}, {140, 50}), "広告", 32, Color::Hex(0x2D3748));
    Text* headline = ui::CreateText(world, "Headline", c, RectDef::At({0.5f, 1}, {0, -50}, {1100, 130}),
                                    def_.headline, 84, Color::Hex(0x1A202C));
    ui::CreateText(world, "Body", c, RectDef::At({0.5f, 0.5f}, {0, 20}, {1000, 120}), def_.body, 40,
                   Color::Hex(0xE2E8F0));
    Image* track = ui::CreateImage(world, "Track", c, RectDef::At({0.5f, 0}, {0, 170}, {900, 28}),
                                   Color::Hex(0x1A365D));
    track->raycastTarget = false;
    Image* fill = ui::CreateImage(world, "Fill", &track->transform(), RectDef{{0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {0, 0}},
                                  Color::Hex(0x68D391));
    fill->raycastTarget = false;
    Text* countdown = ui::CreateText(world, "Countdown", c, RectDef::At({0.5f, 0}, {0, 90}, {1000, 70}), "", 40,
                                     Color::White());
    Button* close = ui::CreateButton(world, "Close", root, RectDef::At({1, 1}, {-90, -90}, {120, 120}), "×", 72);
    close->GetComponent<Image>()->color = Color{1, 1, 1, 0.9f};
    close->gameObject().SetActive(false);

    // These fields must be set before Start runs, which takes countdownSeconds as the time
    // remaining.
    auto* view = canvas->gameObject().AddComponent<DesktopAdCard>();
    view->countdownSeconds = def_.countdownSeconds;
    view->m_countdownText = countdown;
    view->m_progressFill = fill;
    view->m_headline = headline;
    view->m_closeButton = close;
    // The card holds its own shares, so the reward and the end still reach the mailbox if the Ad
    // goes first.
    view->delivery_ = delivery_;
    view->mailbox_ = mailbox_;
    view->reward_ = def_.reward;
    Ref<DesktopAdCard> self = view;
    close->onClick.AddListener([self] {
      if (DesktopAdCard* v = self.Get()) v->Close();
    });
  }

  Engine& engine_;
  DesktopAdDef def_;
  std::shared_ptr<Delivery> delivery_;
  std::shared_ptr<AdMailbox> mailbox_;
  bool loaded_ = false;
};

// Not a default argument: GCC 12 takes that temporary's strings for uninitialised.
DesktopAdService::DesktopAdService(Engine& engine) : engine_(engine), delivery_(std::make_shared<Delivery>()) {}

DesktopAdService::DesktopAdService(Engine& engine, DesktopAdDef def)
    : engine_(engine), def_(std::move(def)), delivery_(std::make_shared<Delivery>()) {}

// Drops only the service's share of the delivery; its thread is joined once the last ad and card
// have let go as well.
DesktopAdService::~DesktopAdService() = default;

void DesktopAdService::Poll() { delivery_->Pump(); }

// The unit id is ignored: every unit gets the same card.
std::unique_ptr<RewardedAdBackend> DesktopAdService::Create(const std::string&, std::shared_ptr<AdMailbox> mailbox) {
  return std::make_unique<Ad>(*this, std::move(mailbox));
}

void DesktopAdCard::Start() {
  remaining_ = countdownSeconds;
  ShowRemaining();
}

// Seconds are rounded up: 4.2 left reads 5, and 0.1 still reads 1.
void DesktopAdCard::ShowRemaining() {
  if (Text* t = m_countdownText.Get())
    t->text = rewarded_ ? "報酬を獲得しました！ 右上の × で閉じる"
                        : "報酬獲得まで あと " + std::to_string(static_cast<int>(std::ceil(remaining_))) + " 秒";
  if (Image* fill = m_progressFill.Get()) {
    auto* rect = static_cast<RectTransform*>(&fill->transform());
    // With 2 of 5 seconds left the bar fills 1 - 2/5 = 0.6 of its track; a countdown of zero gives
    // a full bar instead of a division by zero.
    const float done = countdownSeconds > 0 ? 1 - remaining_ / countdownSeconds : 1;
    rect->SetAnchorMax({std::clamp(done, 0.0f, 1.0f), 1});
  }
}

void DesktopAdCard::Update() {
  const float dt = engine().time().unscaledDeltaTime();
  // Drives the headline's scale between 0.95 and 1.05, one breath in about 1.57 s (2π / 4).
  age_ += dt;
  // The headline breathes while the card stands.
  if (Text* h = m_headline.Get()) h->transform().SetLocalScale(glm::vec3(1 + 0.05f * std::sin(age_ * 4)));
  // Past this point the reward would be posted again each frame; the headline above goes on
  // moving.
  if (rewarded_) return;
  remaining_ = std::max(0.0f, remaining_ - dt);
  if (remaining_ <= 0) {
    rewarded_ = true;
    delivery_->Post(mailbox_, {AdEvent::EarnedReward, {}, reward_});
    if (Button* close = m_closeButton.Get()) close->gameObject().SetActive(true);
  }
  // Comes after the reward test, so the frame that earns it already shows the final text.
  ShowRemaining();
}

// Does nothing until the reward is earned, so Closed is always queued after EarnedReward; closed_
// keeps a second click from posting it twice.
void DesktopAdCard::Close() {
  if (closed_ || !rewarded_) return;
  closed_ = true;
  delivery_->Post(mailbox_, {AdEvent::Closed, {}, {}});
  world().Destroy(&gameObject());
}

}  // namespace mamori

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/backend/HeadlessBackend.h"
#include "platform/render/RenderSystem.h"
#include "platform/services/DesktopAdService.h"
#include "platform/services/Toast.h"
#include "tests/economy/BonusWorld.h"

namespace mamori {
namespace {
using namespace mamori::test;

// Draws the bean bonus screen, the desktop ad card and a toast the way a
// player sees them; with MAMORI_SCREENSHOT_DIR set the pictures are kept there.
struct ScreensTest : BonusWorld {
  std::optional<HeadlessBackend> backend;
  void SetUp() override {
    BonusWorld::SetUp();
    backend.emplace(engine, HeadlessDef{.width = 960, .height = 540,
                                        .assets = AssetDef{.contentDir = ContentDir()}});
  }
  void TearDown() override {
    BonusWorld::TearDown();
    backend.reset();
  }
  void Frame() {
    backend->BeginFrame();
    engine.Tick(kStep);
  }
  HeadlessBackend::Rgba Draw(const std::string& name) {
    backend->Present(engine.Service<RenderSystem>().drawList());
    if (const char* dir = std::getenv("MAMORI_SCREENSHOT_DIR")) {
      EXPECT_EQ(backend->SavePng(std::string(dir) + "/" + name + ".png").error(), "");
    }
    return backend->Pixel(480, 270);
  }
};

TEST_F(ScreensTest, TheOfferTheResultTheAdCardAndTheToastDrawOverTheClearPanel) {
  backend->BeginFrame();
  ASSERT_NO_FATAL_FAILURE(Play(ClearStage("Stage_V")));
  for (int i = 0; i < 3; ++i) Frame();
  ASSERT_NO_FATAL_FAILURE(ClearWith(40));
  for (int i = 0; i < 40; ++i) Frame();
  Draw("clear-panel");
  GameObject* s = engine.Instantiate(kMameBonusTemplate);
  s->GetComponent<mbMameBonus>()->ReceiveGetMame(40);
  for (int i = 0; i < 3; ++i) Frame();
  const HeadlessBackend::Rgba offer = Draw("bonus-offer");
  Bonus()->m_notReadyNotice->SetActive(true);
  Frame();
  Draw("bonus-not-ready");
  Bonus()->m_notReadyNotice->SetActive(false);
  Click(engine.world().Find(kMameBonusWatchButton));
  for (int i = 0; i < 3; ++i) Frame();
  ASSERT_TRUE(Bonus()->paid());
  Draw("bonus-result");

  // The desktop's own ad over it, then the toast.
  DesktopAdDef at0;  // named: GCC 12 takes a designated temporary's string for uninitialised
  at0.loadDelaySeconds = 0;
  engine.Service<RewardedAds>().SetService(std::make_unique<DesktopAdService>(engine, at0));
  std::shared_ptr<RewardedAd> ad = engine.Service<RewardedAds>().Create("u");
  bool loaded = false;
  ad->OnAdLoaded = [&](RewardedAd&) { loaded = true; };
  ad->LoadAd({});
  // The desktop service answers from a thread of its own: wait for it in real
  // time, not in frames (a busy machine may run thousands before it is scheduled).
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!loaded && std::chrono::steady_clock::now() < deadline) {
    Frame();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_TRUE(loaded);
  ad->Show();
  for (int i = 0; i < 64; ++i) Frame();
  const HeadlessBackend::Rgba card = Draw("ad-card");
  for (int i = 0; i < 5 * 64; ++i) Frame();
  Draw("ad-card-done");
  ShowToast(engine, "シェアの内容を保存しました\n/home/player/.local/share/mamori/share-outbox/20261223-185307");
  Frame();
  Draw("toast");
  EXPECT_NE(offer, card) << "the ad covers the offer";
  EXPECT_EQ(engine.log().Count(LogLevel::Error), 0);
}

}  // namespace
}  // namespace mamori

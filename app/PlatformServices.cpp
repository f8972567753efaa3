/*
 * Points the persistent data at the run's folder, then installs the ad and share services that
 * suit the build and whether there is a window.
 */
#include "app/PlatformServices.h"

#include <memory>

#include "platform/core/Engine.h"
#include "platform/services/BrowserAdService.h"
#include "platform/services/BrowserShareService.h"
#include "platform/services/DesktopAdService.h"
#include "platform/services/DesktopShareService.h"
#include "platform/services/PersistentData.h"
#include "platform/services/RewardedAds.h"
#include "platform/services/Share.h"

namespace mamori {

void SetUpPlatformServices(Engine& engine, const std::filesystem::path& dataDir, bool window) {
  engine.Service<PersistentData>().SetPath(dataDir);
#ifdef __EMSCRIPTEN__
  // A page: its own ad breaks where it has them, else our card; the browser's share.
  if (window) {
    if (BrowserAdService::Available())
      engine.Service<RewardedAds>().SetService(std::make_unique<BrowserAdService>());
    else
      engine.Service<RewardedAds>().SetService(std::make_unique<DesktopAdService>(engine));
    engine.Service<Sharing>().SetService(std::make_unique<BrowserShareService>(engine));
    // Leaves before the desktop share below, which would otherwise replace the browser's; a page
    // build without a window does fall through to it.
    return;
  }
#else
  // Without a window no ad service is set here, so `RewardedAds` stays as it was.
  if (window) engine.Service<RewardedAds>().SetService(std::make_unique<DesktopAdService>(engine));
#endif
  DesktopShareDef share;
  if (!window) share.openUrl = [](const std::string&) { return false; };  // nobody would see the page
  engine.Service<Sharing>().SetService(std::make_unique<DesktopShareService>(engine, std::move(share)));
}

}  // namespace mamori

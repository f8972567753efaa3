/*
 * Installs the data path and the ad and share services on the engine. Without a window no ad
 * service is set here, so RewardedAds keeps what it has, and opening a URL reports false.
 */
#include "app/PlatformServices.h"

#include <memory>

#include "platform/core/Engine.h"
#include "platform/services/DesktopAdService.h"
#include "platform/services/DesktopShareService.h"
#include "platform/services/PersistentData.h"
#include "platform/services/RewardedAds.h"
#include "platform/services/Share.h"

namespace mamori {

void SetUpPlatformServices(Engine& engine, const std::filesystem::path& dataDir, bool window) {
  engine.Service<PersistentData>().SetPath(dataDir);
  if (window) engine.Service<RewardedAds>().SetService(std::make_unique<DesktopAdService>(engine));
  DesktopShareDef share;
  if (!window) share.openUrl = [](const std::string&) { return false; };  // nobody would see the page
  // `share` is moved from here, so its fields must be set before.
  engine.Service<Sharing>().SetService(std::make_unique<DesktopShareService>(engine, std::move(share)));
}

}  // namespace mamori

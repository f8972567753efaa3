#pragma once
// The desktop's share facility: each post is copied (message, link, picture)
// into a folder of its own under "share-outbox" in the data folder, a toast
// says where, and where a display and a browser exist the service's compose
// page opens with the message and the link. Owned by Sharing once the app sets it.
#include <filesystem>
#include <functional>
#include <string>

#include "platform/services/Share.h"

namespace mamori {

inline constexpr const char* kShareOutboxFolder = "share-outbox";

// Percent-encoding of UTF-8 text for a URL's query: everything but the
// unreserved characters (letters, digits, "-._~") is sent as %XX.
std::string UrlEncode(const std::string& text);
// The service's page that starts a post with the message and the link.
std::string ComposeUrl(const SharePost& post);

struct DesktopShareDef {
  // Opens a URL in the browser; false when none could be asked. Unset: SDL_OpenURL
  // where a display and a browser exist, else nothing is opened.
  std::function<bool(const std::string& url)> openUrl;
};

class DesktopShareService : public ShareService {
 public:
  explicit DesktopShareService(Engine& engine, DesktopShareDef def = {});
  void Post(const SharePost& post) override;

  // Where the last post went; empty before the first or when it could not be written.
  const std::filesystem::path& lastFolder() const { return lastFolder_; }
  // Whether the system can show a web page: a display and a browser to open it.
  static bool CanOpenBrowser();

 private:
  Engine& engine_;
  DesktopShareDef def_;
  std::filesystem::path lastFolder_;
};

}  // namespace mamori

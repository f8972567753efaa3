#pragma once
// The browser's share facility: the system's share sheet with the message,
// the link and the picture where the browser can share files, the message
// and link alone where it cannot, else the service's compose page in a new
// tab. Browser build only. Owned by Sharing once the app sets it.
#include "platform/services/Share.h"

namespace mamori {

class BrowserShareService : public ShareService {
 public:
  explicit BrowserShareService(Engine& engine) : engine_(engine) {}
  void Post(const SharePost& post) override;

 private:
  Engine& engine_;
};

}  // namespace mamori

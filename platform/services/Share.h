#pragma once
// Posting a message, a link and a picture through a share service of the
// platform, and the engine service that holds the run's share facility.
// Without one set, posts are only recorded (headless runs and tests).
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"

namespace mamori {

// The services a post can ask for, in the facility's order.
enum class ShareTarget { Twitter, Facebook, Line };

struct SharePost {
  ShareTarget target = ShareTarget::Twitter;
  std::string message;
  std::string link;
  std::string imagePath;  // a picture file; empty for none
};

class ShareService {
 public:
  virtual ~ShareService() = default;
  virtual void Post(const SharePost& post) = 0;
};

// Keeps every post; nothing leaves the program.
class RecordingShareService : public ShareService {
 public:
  std::vector<SharePost> posts;
  void Post(const SharePost& post) override { posts.push_back(post); }
};

class Sharing : public EngineService {
 public:
  explicit Sharing(Engine&) {}
  void SetService(std::unique_ptr<ShareService> service) { service_ = std::move(service); }
  ShareService& service() {
    if (!service_) service_ = std::make_unique<RecordingShareService>();
    return *service_;
  }
  void Post(const SharePost& post) { service().Post(post); }

 private:
  std::unique_ptr<ShareService> service_;
};

}  // namespace mamori

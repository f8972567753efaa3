#pragma once
// Screen capture into a file of the data folder. The picture is the frame
// as drawn: at the end of the frame of the request the draw list is drawn
// on a software surface and written atomically as PNG, so whoever polls for
// the file never finds half of it. An engine service.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"

namespace mamori {

class Backend;

class ScreenCapture : public EngineService {
 public:
  explicit ScreenCapture(Engine& engine);
  ~ScreenCapture() override;

  // `fileName` in the data folder, written when this frame ends.
  void CaptureScreenshot(const std::string& fileName);
  size_t pending() const { return pending_.size(); }

 private:
  void AtFrameEnd();

  Engine& engine_;
  std::vector<std::string> pending_;
  std::unique_ptr<Backend> surface_;
};

}  // namespace mamori

/*
 * Collects file names during the frame and serves them together from a hook in the render phase.
 * The draw list is built and presented once on an off-screen surface, then saved under each name,
 * so requests of one frame share the same picture.
 */
#include "platform/services/ScreenCapture.h"

#include <filesystem>
#include <system_error>

#include "platform/backend/SdlBackends.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Screen.h"
#include "platform/services/PersistentData.h"

namespace mamori {

ScreenCapture::ScreenCapture(Engine& engine) : engine_(engine) {
  engine.AddPhaseHook(Phase::Render, [this] { AtFrameEnd(); });
}

ScreenCapture::~ScreenCapture() = default;

void ScreenCapture::CaptureScreenshot(const std::string& fileName) { pending_.push_back(fileName); }

void ScreenCapture::AtFrameEnd() {
  if (pending_.empty()) return;
  std::vector<std::string> files;
  files.swap(pending_);
  const Screen& screen = engine_.Service<Screen>();
  // The surface is kept between captures and made anew only when the screen's size has changed.
  if (!surface_ || surface_->width() != screen.width || surface_->height() != screen.height)
    surface_ = MakeHeadlessBackend(engine_, HeadlessDef{.width = screen.width, .height = screen.height});
  surface_->Present(engine_.Service<RenderSystem>().Build());
  for (const std::string& name : files) {
    const std::filesystem::path path = engine_.Service<PersistentData>().In(name);
    std::error_code ec;
    // The name may contain subfolders, which are created here.
    std::filesystem::create_directories(path.parent_path(), ec);  // a failure is the write's to tell
    if (Status saved = surface_->SavePng(path.string()); !saved.ok())
      engine_.log().Warning("screen capture failed: " + saved.error());
  }
}

}  // namespace mamori
